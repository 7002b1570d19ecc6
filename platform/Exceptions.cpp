/*
 * Turns thrown objects and type names into readable text. An exception_ptr is rethrown and sorted
 * out in the catch clauses, and the text for a box falls back from the message to the type name.
 */
#include "platform/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>

QString DemangledName(const char *mangled)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && readable ? readable : mangled);
    // The demangler allocates with malloc, and name already holds its own copy; free accepts the
    // null of a failed call.
    std::free(readable);
    return name;
}

QString DemangledTypeName(const std::type_info &type)
{
    return DemangledName(type.name());
}

QString ExceptionClassName(std::exception_ptr error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (...) {
        // Also names thrown objects that are not classes at all.
        const std::type_info *type = abi::__cxa_current_exception_type();
        return type ? DemangledTypeName(*type) : QString();
    }
}

bool ExceptionMessage(std::exception_ptr error, QString &message)
{
    if (!error)
        return false;
    // Exception is caught before its base std::exception, so that its QString is taken directly
    // instead of being decoded from what().
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        message = e.message();
        return true;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
        return true;
    } catch (...) {
        return false;
    }
}

QString ExceptionText(std::exception_ptr error)
{
    QString message;
    return ExceptionMessage(error, message) ? message : ExceptionClassName(error);
}
