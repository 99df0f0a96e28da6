#include "core/frontdesk/CustomerDisplay.h"

#include "core/app/StationSettings.h"
#include "core/data/SysLog.h"
#include "core/text/NumberFormat.h"

#include <QSerialPort>

using namespace Qt::StringLiterals;

namespace smpos {

CustomerDisplay::CustomerDisplay() = default;

CustomerDisplay::~CustomerDisplay() = default;

CustomerDisplay &CustomerDisplay::instance()
{
    static CustomerDisplay display;
    return display;
}

QByteArray CustomerDisplay::totalCommand(double amount)
{
    return QByteArray::fromHex("1b5141") + NumberFormat::fixed(amount, 2).toLatin1() + '\r' +
           QByteArray::fromHex("1b7332");
}

QByteArray CustomerDisplay::indicatorOffCommand()
{
    return QByteArray::fromHex("1b7330");
}

bool CustomerDisplay::open(const QString &portName, Database &db, const QString &operatorId)
{
    // A second open (the sale window shown again) starts from a closed port.
    m_port.reset();
    m_ready = false;

    auto port = std::make_unique<QSerialPort>();
    port->setPortName(portName);
    if (port->open(QIODevice::WriteOnly) && port->setBaudRate(QSerialPort::Baud2400) &&
        port->setDataBits(QSerialPort::Data8) && port->setParity(QSerialPort::NoParity) &&
        port->setStopBits(QSerialPort::OneStop) &&
        port->setFlowControl(QSerialPort::NoFlowControl)) {
        m_port = std::move(port);
        m_ready = true;
    }
    SysLog::write(db, operatorId, u"串口初始化"_s,
                  m_ready ? u"串口初始化成功"_s : u"串口初始化失败"_s);
    return m_ready;
}

void CustomerDisplay::close(Database &db, const QString &operatorId)
{
    // Released whatever the open did; only a port that was open can be.
    const bool released = m_port && m_port->isOpen();
    if (m_port)
        m_port->close();
    m_port.reset();
    m_ready = false;
    SysLog::write(db, operatorId, u"串口关闭"_s, released ? u"串口关闭成功"_s : u"串口关闭失败"_s);
}

bool CustomerDisplay::open(const StationSettings &settings, Database &db, const QString &operatorId)
{
    if (!settings.useCustomerDisplay)
        return false;
    return open(settings.displayDevice(), db, operatorId);
}

void CustomerDisplay::close(const StationSettings &settings, Database &db,
                            const QString &operatorId)
{
    if (settings.useCustomerDisplay)
        close(db, operatorId);
}

void CustomerDisplay::showTotal(double amount)
{
    send(totalCommand(amount));
}

void CustomerDisplay::indicatorOff()
{
    send(indicatorOffCommand());
}

void CustomerDisplay::send(const QByteArray &bytes)
{
    if (!m_ready || !m_port)
        return;
    // Out now rather than on the next event-loop turn; whatever the port
    // refuses is dropped, as a display must never stop a sale.
    m_port->write(bytes);
    m_port->flush();
}

} // namespace smpos
