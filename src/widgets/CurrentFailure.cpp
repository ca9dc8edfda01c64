/*
 * Names the exception being handled by rethrowing it and catching by type, LibraryError before
 * std::exception so its own message wins.
 */
#include "widgets/CurrentFailure.h"

#include <exception>

#include "store/LibraryError.h"

namespace CurrentFailure {

QString message(const QString &unknown)
{
    try {
        // With no exception being handled, this rethrow calls std::terminate.
        throw;
    } catch (const LibraryError &failure) {
        return failure.message();
    } catch (const std::exception &failure) {
        return QString::fromLocal8Bit(failure.what());
    } catch (...) {
        return unknown;
    }
}

} // namespace CurrentFailure
