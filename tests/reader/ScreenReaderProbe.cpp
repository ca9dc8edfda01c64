/*
 * Reads the AT-SPI accessibility tree over D-Bus as a screen reader would. The constructor asks
 * the session bus for the accessibility bus address and opens a named connection to it, which the
 * destructor closes; m_error holds the reason when either step fails. Each later query goes
 * through call(), which sends asynchronously and processes events while waiting, so objects served
 * from this same process can still answer. application() finds an application's bus name by
 * process id, and showingObjects() walks its tree breadth first, collecting role, name and text
 * for each object.
 */
#include "ScreenReaderProbe.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The connection is registered under this name so the destructor can close it with
// disconnectFromBus.
const QString connectionName = u"screen-reader-probe"_s;
const QString rootPath = u"/org/a11y/atspi/accessible/root"_s;
const QString accessibleInterface = u"org.a11y.atspi.Accessible"_s;
constexpr int callTimeoutMs = 10000;
constexpr int showingState = 25; // ATSPI_STATE_SHOWING

} // namespace

ScreenReaderProbe::ScreenReaderProbe()
    : m_bus(QString())
{
    QDBusMessage ask =
        QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s);
    // The launcher is another process: the session bus may be asked without the event loop.
    const QDBusMessage address = QDBusConnection::sessionBus().call(ask, QDBus::Block, callTimeoutMs);
    // A timeout or missing launcher yields an error message instead of a reply; m_error keeps its
    // text and m_bus stays unconnected.
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
        m_error = u"no accessibility bus: "_s + address.errorMessage();
        return;
    }
    // The reply's first argument is the address string, passed straight to connectToBus.
    m_bus = QDBusConnection::connectToBus(address.arguments().constFirst().toString(), connectionName);
    if (!m_bus.isConnected())
        m_error = u"the accessibility bus refused the connection: "_s + m_bus.lastError().message();
}

ScreenReaderProbe::~ScreenReaderProbe()
{
    // Removes the named connection even when it never connected.
    QDBusConnection::disconnectFromBus(connectionName);
}

QDBusMessage ScreenReaderProbe::call(const QString &service, const QString &path, const QString &interface,
                                     const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // The extra second on qWaitFor lets the D-Bus timeout finish the call first, so
    // pending.reply() is an error reply rather than an unfinished one.
    QDBusPendingCall pending = m_bus.asyncCall(message, callTimeoutMs);
    (void)QTest::qWaitFor([&] { return pending.isFinished(); }, callTimeoutMs + 1000);
    return pending.reply();
}

QString ScreenReaderProbe::application(qint64 processId)
{
    // The registry root's children are the registered applications, each named by its unique bus
    // name; the bus daemon maps that name to its owning process.
    for (const Reference &child : children({u"org.a11y.atspi.Registry"_s, rootPath})) {
        const QDBusMessage owner = call(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                        u"org.freedesktop.DBus"_s, u"GetConnectionUnixProcessID"_s, {child.service});
        // Failed lookups are skipped; an empty string comes back when no application matches
        // processId.
        if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()
            && owner.arguments().constFirst().toLongLong() == processId)
            return child.service;
    }
    return {};
}

QList<ScreenReaderProbe::Node> ScreenReaderProbe::showingObjects(const QString &application, int maxNodes)
{
    QList<Node> found;
    struct Pending
    {
        Reference object;
        QStringList path;
        QStringList pathNames;
    };
    QList<Pending> next;
    // Only top-level windows are checked for SHOWING; objects below them are walked without that
    // check.
    for (const Reference &window : children({application, rootPath})) {
        if (isShowing(window))
            next.append({window, {}, {}});
    }
    // next works as a FIFO queue, so the walk is breadth first; with maxNodes 3 and one window,
    // the window and its first two children are returned even if more are queued.
    while (!next.isEmpty() && found.size() < maxNodes) {
        Pending at = next.takeFirst();
        Node node;
        // path lists roles from the window down, e.g. {"frame", "panel", "push button"} for a
        // button two levels deep; pathNames follows the same order with names.
        node.path = at.path + QStringList{roleName(at.object)};
        node.name = name(at.object);
        node.pathNames = at.pathNames + QStringList{node.name};
        node.text = wholeText(at.object);
        for (const Reference &child : children(at.object))
            next.append({child, node.path, node.pathNames});
        found.append(node);
    }
    return found;
}

QList<ScreenReaderProbe::Reference> ScreenReaderProbe::children(const Reference &object)
{
    const QDBusMessage reply = call(object.service, object.path, accessibleInterface, u"GetChildren"_s);
    QList<Reference> references;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return references;
    // GetChildren answers with an array of (bus name, object path) structures, read out one by one
    // here.
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Reference reference;
        QDBusObjectPath path;
        list.beginStructure();
        list >> reference.service >> path;
        list.endStructure();
        reference.path = path.path();
        references.append(reference);
    }
    list.endArray();
    return references;
}

QString ScreenReaderProbe::roleName(const Reference &object)
{
    const QDBusMessage reply = call(object.service, object.path, accessibleInterface, u"GetRoleName"_s);
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}

QString ScreenReaderProbe::name(const Reference &object)
{
    // Name is a D-Bus property, so it is read through Properties.Get and arrives wrapped in a
    // variant that is unwrapped below.
    const QDBusMessage reply = call(object.service, object.path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
                                    {accessibleInterface, u"Name"_s});
    return reply.arguments().isEmpty() ? QString()
                                       : reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

bool ScreenReaderProbe::isShowing(const Reference &object)
{
    const QDBusMessage reply = call(object.service, object.path, accessibleInterface, u"GetState"_s);
    if (reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().constFirst();
    QList<uint> states;
    // GetState returns an array of 32-bit words, delivered either as a raw QDBusArgument or as an
    // already converted list; word 0 holds states 0 to 31, so SHOWING is bit 25 of it.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> states;
    else
        states = value.value<QList<uint>>();
    return !states.isEmpty() && (states.constFirst() & (1u << showingState));
}

QString ScreenReaderProbe::wholeText(const Reference &object)
{
    const QDBusMessage interfaces = call(object.service, object.path, accessibleInterface, u"GetInterfaces"_s);
    // Only objects offering the Text interface are asked for text; all others give an empty string
    // without a second call.
    if (interfaces.arguments().isEmpty()
        || !interfaces.arguments().constFirst().toStringList().contains(u"org.a11y.atspi.Text"_s))
        return {};
    const QDBusMessage reply =
        call(object.service, object.path, u"org.a11y.atspi.Text"_s, u"GetText"_s, {QVariant(0), QVariant(-1)});
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}
