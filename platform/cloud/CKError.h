#pragma once

// Cloud errors with the platform's codes; a partial failure names the error of each item that failed.
#include <QList>
#include <QString>

namespace CKErrorCode {
inline constexpr int internalError = 1;
inline constexpr int partialFailure = 2;
inline constexpr int serviceUnavailable = 6;
inline constexpr int notAuthenticated = 9;
inline constexpr int unknownItem = 11;
inline constexpr int invalidArguments = 12;
inline constexpr int zoneNotFound = 26;
} // namespace CKErrorCode

struct CKPartialError
{
    QString itemID; // zone name, subscription id or record name
    int code = 0;
    QString description;
};

struct CKError
{
    int code = CKErrorCode::internalError;
    QString description;
    // Filled for partialFailure, in the order the items were asked for.
    QList<CKPartialError> partialErrorsByItemID;

    static CKError partial(QList<CKPartialError> items)
    {
        return {CKErrorCode::partialFailure, QStringLiteral("Partial failure"), std::move(items)};
    }
};
