#pragma once

#include "core/frontdesk/SaleBill.h"

#include <QDialog>

class QAction;
class QKeySequence;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QWidget;

namespace smpos {

class DataGrid;
class LabeledEdit;
class MoneyEdit;
class NumberEdit;

// The cashier's window: the member, the goods entered by scan or search, the
// running total, and the commands around the bill (pay, return, hold, recall,
// drawer, lock). The bill stays in memory until the checkout writes it. Keys
// are handled by the window before the focused control, so the function keys
// work wherever the cursor is. Esc cancels the bill; it never closes the window.
class SaleWindow : public QDialog
{
    Q_OBJECT

public:
    // The program's command that "积分兑换" runs.
    static inline const QString PointsExchangeCommand = QStringLiteral("pointsExchange");

    explicit SaleWindow(const QString &programFolder, QWidget *parent = nullptr);
    ~SaleWindow() override;

    SaleBill &bill() { return *m_bill; }

    // The member field's Enter: a search for what the cashier typed, or
    // (exact) the number the program put there.
    void lookUpMember(bool exact);
    // The goods field's Enter; an empty field starts the checkout.
    void enterGoods(bool exact = false);
    // "收款[F7]" and "退货[F10]".
    void checkout(bool isReturn);
    void holdBill();
    void recallBill();
    void openDrawer();
    void editLine();
    void deleteLine();
    void takeOneOff();
    // Esc: asks, then empties the bill and returns to the walk-in client.
    void cancelBill();
    // The previous-bill panel after a checkout.
    void showPreviousBill(double discount, double change, double received, double amount);
    // Empties the bill and returns to the walk-in client.
    void resetBill();

signals:
    // "操作员交班": the main window logs another operator in.
    void reloginRequested(QWidget *sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildToolbar(QWidget *bar);
    void pay();
    void takeBack();
    void leave();
    void searchMember();
    void searchGoods();
    // The checkout dialog over the bill; resets the bill when it saved.
    void runCheckout(bool isReturn);
    // A command of the window with its key, run guarded.
    QAction *addCommand(const QString &caption, const QKeySequence &key,
                        void (SaleWindow::*handler)());
    void focusMemberSearch();
    void focusGoodsSearch();
    void showHelp();
    void lockScreen();
    void addClient();
    // "积分兑换" and "客户充值": the member services' windows, modal. The
    // points exchange is the program's command of that id.
    void exchangePoints();
    void topUp();
    void relogin();
    void showOperator();
    void chooseMember();
    void chooseGoods();
    void setMember(const SaleMember &member);
    void backToWalkIn();
    void updateClock();
    void fitNarrowScreen();
    bool handleKey(QKeyEvent *key);
    void showTotalOnDisplay();
    void turnDisplayOff();
    // The total 0.00, then the lights off: the display between bills.
    void showIdleOnDisplay();
    // Whether the member field names a member; else resets to the walk-in
    // client with the message.
    bool memberIsKnown();

    QString m_programFolder;
    SaleBill *m_bill;
    QLabel *m_title;             // Panel1: the till's name
    QLineEdit *m_memberSearch;   // EdtClt
    QToolButton *m_chooseMember; // SpeedButton1
    NumberEdit *m_points;        // VelNumEdit1
    LabeledEdit *m_memberName;   // LabeledEdit3
    LabeledEdit *m_levelName;    // LabeledEdit2
    DataGrid *m_lines;           // DBGridEh_Goods
    QLineEdit *m_goodsSearch;    // EdtGoods
    QToolButton *m_chooseGoods;  // SpeedButton2
    QWidget *m_previousBill;     // Panel6
    MoneyEdit *m_previousAmount; // atceSBillMoney
    MoneyEdit *m_previousPaid;   // atceSPay
    MoneyEdit *m_previousChange; // atceChange
    MoneyEdit *m_previousOffers; // atceOffers
    QLabel *m_operator;
    QLabel *m_clock;
    QTimer *m_clockTimer;
    QList<QWidget *> m_hiddenWhenNarrow;
    bool m_shown = false;
};

} // namespace smpos
