#pragma once

#include "app/BaseForm.h"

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
class StationSettings;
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
    QWidget *createSystemPage();
    QWidget *createShopPage();
    QWidget *createMemberPage();
    QWidget *createPrintPage();
    QWidget *createScalePage();

    // Reloads the settings and puts them into the controls.
    void FormShow();
    void BitBtn1Click();
    void CheckBox9Click();
    void ComboBox6Change();
    void ButtonEdit1ButtonClick();
    void BrowseBackPathClick();

    void applyPointsEnabling();
    void applyDrawerEnabling();
    void applyDisplayEnabling();
    void fillParallelPorts();
    void takeOver();

    StationSettings &m_settings;
    std::function<QStringList()> m_printerNames;

    // 系统设置
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox5;
    QComboBox *ComboBox2;
    LabeledEdit *LabeledEdit1;
    QCheckBox *CheckBox11;
    QCheckBox *CheckBox12;
    QCheckBox *CheckBox13;
    QCheckBox *CheckBox14;
    QCheckBox *CheckBox15;
    QSpinBox *se1;
    QCheckBox *CheckBox17;
    QLabel *m_displayPortLabel;
    QComboBox *ComboBox9;

    // 基本资料
    QList<LabeledEdit *> m_shopEdits;

    // 会员设置
    QComboBox *ComboBox3;
    QCheckBox *CheckBox6;
    QGroupBox *m_rebatePoints;
    MoneyEdit *ATCurrencyEdit1;
    QSpinBox *SpinEdit1;
    QCheckBox *CheckBox7;
    QGroupBox *m_fillPoints;
    MoneyEdit *ATCurrencyEdit2;
    QSpinBox *SpinEdit2;
    QCheckBox *CheckBox8;

    // 打印设置
    QComboBox *ComboBox4;
    QComboBox *ComboBox5;
    QCheckBox *CheckBox10;
    QCheckBox *chk1;
    QLineEdit *m_smallTitle;
    QLineEdit *m_smallFoot;
    QGroupBox *m_drawer;
    QCheckBox *CheckBox9;
    QComboBox *ComboBox6;
    QLabel *m_portLabel;
    QComboBox *ComboBox7;
    QLabel *m_portNote;
    QLabel *m_programLabel;
    QLineEdit *ButtonEdit1;

    // 电子秤条码设置
    QCheckBox *CheckBox16;
    LabeledEdit *m_scaleFlag;
    QSpinBox *SpinEdit3;
    QComboBox *ComboBox8;
    QSpinBox *SpinEdit4;
    QSpinBox *SpinEdit6;
    QSpinBox *SpinEdit5;

    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
};

} // namespace smpos
