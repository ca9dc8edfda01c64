/*
 * Joins the failure's own message straight onto the fixed two-sentence text.
 */
#include "shell/FailureMessage.h"

QString composeFailureMessage(const QString &failure)
{
    return failure + QStringLiteral("بعلت خطاي بوجود آمده برنامه نميتواند روال عادي خود را ادامه دهد")
        + QStringLiteral("\n\r\n\r") + QString(55, u' ') + QStringLiteral("لطفا برنامه را دوباره اجرا نماييد");
}
