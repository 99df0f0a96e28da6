#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace smpos {

class Database;
class StationSettings;

// The customer display on a serial port (2400 baud), showing the bill total.
// The sale window opens it when shown and closes it when it closes; while it
// is not ready nothing is sent, and send errors are ignored, so a till without
// a display works as one with it.
//
//   CustomerDisplay &display = CustomerDisplay::instance();
//   display.open(settings, db, Session::operatorId()); // sale window shown
//   display.showTotal(lines.sum(u"totalmoney"_s));     // footer repainted
//   display.indicatorOff();                            // bill ended
//   display.close(settings, db, Session::operatorId()); // sale window closed
class CustomerDisplay
{
public:
    CustomerDisplay();
    ~CustomerDisplay();
    CustomerDisplay(const CustomerDisplay &) = delete;
    CustomerDisplay &operator=(const CustomerDisplay &) = delete;

    // The program's one display: its ready flag holds for the whole process.
    static CustomerDisplay &instance();

    // ESC Q A, the amount as "0.00", CR; then ESC s 2 (the "total" light).
    static QByteArray totalCommand(double amount);
    // ESC s 0: the lights off when a bill ends.
    static QByteArray indicatorOffCommand();

    // Opens the port at 2400 baud and logs "串口初始化" with "串口初始化成功"
    // or "串口初始化失败"; returns whether the display is ready. portName is a
    // device path (/dev/ttyS0) or a name under /dev. A log write that fails
    // propagates as DbError, after the port was handled.
    bool open(const QString &portName, Database &db, const QString &operatorId);
    // Releases the port, also after a failed open, and logs "串口关闭" with
    // "串口关闭成功" (a port was open and is closed) or "串口关闭失败"; the
    // display is not ready afterwards.
    void close(Database &db, const QString &operatorId);

    // The same, doing nothing when useCustomerDisplay is off; the port is
    // displayDevice().
    bool open(const StationSettings &settings, Database &db, const QString &operatorId);
    void close(const StationSettings &settings, Database &db, const QString &operatorId);

    bool isReady() const { return m_ready; }

    // Each sends only while ready.
    void showTotal(double amount);
    void indicatorOff();

private:
    void send(const QByteArray &bytes);

    std::unique_ptr<QSerialPort> m_port;
    bool m_ready = false;
};

} // namespace smpos
