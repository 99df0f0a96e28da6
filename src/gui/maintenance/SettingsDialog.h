#pragma once

#include "core/app/StationSettings.h"
#include "gui/base/BaseForm.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace smpos {

class MoneyEdit;
class LabeledEdit;

// "系统设置": edits this till's setup.ini keys and the shop data of baseinfo,
// both held by the program's settings object (StationSettings::current()).
class SettingsDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    // Where the two printer lists come from: the system's printers unless a
    // caller chooses otherwise.
    void setPrinterSource(std::function<QStringList()> source);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A control that shows one setting and saves it back.
    struct Binding
    {
        QWidget *control;
        StationSettings::Field field;
        bool trimmed = false;
    };

    QWidget *createSystemPage();
    QWidget *createShopPage();
    QWidget *createMemberPage();
    QWidget *createPrintPage();
    QWidget *createScalePage();
    QList<Binding> bindings() const;

    // Reloads the settings and puts them into the controls.
    void loadSettings();
    // Takes the controls over into the settings and writes them.
    void save();
    void takeOver();
    void drawerClicked();
    void drawerInterfaceChanged();
    void pickDrawerProgram();
    void pickBackupFolder();

    void applyPointsEnabling();
    void applyDrawerEnabling();
    void applyDisplayEnabling();
    void fillParallelPorts();

    StationSettings &m_settings;
    std::function<QStringList()> m_printerNames;

    // 系统设置
    QCheckBox *m_cashierMayChangePrice;
    QCheckBox *m_cashierMayChangeDiscount;
    QCheckBox *m_allowCreditSale;
    QCheckBox *m_allowZeroPriceLines;
    QCheckBox *m_allowIssueBeyondStock;
    QCheckBox *m_proposeGoodsNumber;
    QCheckBox *m_saleWindowFullScreen;
    QCheckBox *m_mergeSameGoods;
    QCheckBox *m_showPreviousSale;
    QCheckBox *m_allowCheckoutDiscount;
    QSpinBox *m_decimalPlaces;
    QCheckBox *m_useCustomerDisplay;
    QLabel *m_displayPortLabel;
    QComboBox *m_displayPort;
    QComboBox *m_exitAction;
    LabeledEdit *m_backupFolder;

    // 基本资料
    QList<LabeledEdit *> m_shopEdits;

    // 会员设置
    QComboBox *m_defaultMemberMode;
    QCheckBox *m_discountMembersEarnPoints;
    QGroupBox *m_salePoints;
    MoneyEdit *m_saleMoneyPerPoints;
    QSpinBox *m_pointsPerSaleMoney;
    QCheckBox *m_topUpsEarnPoints;
    QGroupBox *m_topUpPoints;
    MoneyEdit *m_topUpMoneyPerPoints;
    QSpinBox *m_pointsPerTopUpMoney;
    QCheckBox *m_levelFollowsPoints;

    // 打印设置
    QComboBox *m_normalPrinter;
    QComboBox *m_receiptPrinter;
    QCheckBox *m_printReceiptByDefault;
    QCheckBox *m_receiptThroughTemplate;
    QLineEdit *m_receiptTitle;
    QLineEdit *m_receiptFooter;
    QComboBox *m_receiptPaper;
    QGroupBox *m_drawer;
    QCheckBox *m_useCashDrawer;
    QComboBox *m_drawerInterface;
    QLabel *m_drawerPortLabel;
    QComboBox *m_drawerPort;
    QLabel *m_drawerPortNote;
    QLabel *m_drawerProgramLabel;
    QLineEdit *m_drawerProgram;

    // 电子秤条码设置
    QCheckBox *m_useScaleLabels;
    LabeledEdit *m_scaleLabelFlag;
    QSpinBox *m_scaleGoodsDigits;
    QComboBox *m_scaleValueKind;
    QSpinBox *m_scaleValueDigits;
    QSpinBox *m_scaleIntegerDigits;
    QSpinBox *m_scaleDecimalDigits;

    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace smpos
