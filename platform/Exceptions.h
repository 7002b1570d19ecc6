#pragma once
// Exception types of the program. Errors travel as exceptions and are turned
// into message boxes (or the crash-report dialog) at the user-interface level.
#include <QByteArray>
#include <QString>
#include <exception>
#include <typeinfo>

class Exception : public std::exception
{
public:
    explicit Exception(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A bad index into one of the program's lists ("List index out of bounds (%d)").
class EListError : public Exception
{
public:
    using Exception::Exception;
    static EListError outOfBounds(qsizetype index)
    {
        return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
};

// A file that is cut short or whose contents do not make sense.
class EFormatError : public Exception
{
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or written. The reason, when known, is
// the system's, kept apart from the message, whose words callers rely on.
class EFileError : public Exception
{
public:
    explicit EFileError(const QString &message, const QString &reason = QString())
        : Exception(message), m_reason(reason)
    {
    }
    const QString &reason() const noexcept { return m_reason; }
    // The message, and the reason on a line of its own when there is one.
    QString details() const { return m_reason.isEmpty() ? message() : message() + QLatin1Char('\n') + m_reason; }

private:
    QString m_reason;
};

// A mangled C++ name made readable; a name that is not mangled comes back as it is.
QString DemangledName(const char *mangled);
// The readable name of a type ("std::runtime_error", "EFileError", "int").
QString DemangledTypeName(const std::type_info &type);

// The type of the thrown object, demangled; "" for a null pointer.
QString ExceptionClassName(std::exception_ptr error);

// The message of an exception derived from std::exception (for ours, its text
// as it is); false for any other thrown object.
bool ExceptionMessage(std::exception_ptr error, QString &message);

// What a box shows for an error: the message, or the class name of an object
// that carries none.
QString ExceptionText(std::exception_ptr error);
