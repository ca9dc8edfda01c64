/*
 * Checks LibraryTransaction on a TinyLibrary in a temporary folder. Inserts made under a committed
 * transaction stay. When one insert in a transaction throws LibraryError, none of the
 * transaction's inserts remain, and the connection accepts new statements afterwards; subjectCount
 * counts the rows of Tree after each case.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryTransaction.h"
#include "store/SubjectQueries.h"
#include "support/TinyLibrary.h"

namespace {

// count(*) yields one row even for an empty table, so the result of next is not checked.
qint64 subjectCount(const Library &library)
{
    QSqlQuery query = library.query(QStringLiteral("select count(*) from Tree"));
    query.next();
    return query.value(0).toLongLong();
}

} // namespace

class TestLibraryTransaction : public QObject
{
    Q_OBJECT
private slots:
    void committedChangesStay();
    void aFailedStatementUndoesTheWholeChange();
};

void TestLibraryTransaction::committedChangesStay()
{
    QTemporaryDir dir;
    TinyLibrary tiny(dir.path());
    {
        LibraryTransaction change(tiny.db());
        SubjectQueries::insert(tiny.db(), MediaKind::Books, {1, 0, QStringLiteral("تاریخ")});
        SubjectQueries::insert(tiny.db(), MediaKind::Books, {2, 1, QStringLiteral("ایران")});
        change.commit();
    }
    QCOMPARE(subjectCount(tiny.db()), 2);
}

void TestLibraryTransaction::aFailedStatementUndoesTheWholeChange()
{
    QTemporaryDir dir;
    TinyLibrary tiny(dir.path());
    tiny.subject(MediaKind::Books, 1, 0, QStringLiteral("تاریخ"));
    try {
        LibraryTransaction change(tiny.db());
        SubjectQueries::insert(tiny.db(), MediaKind::Books, {2, 1, QStringLiteral("ایران")});
        // Id 1 already exists from the subject added before the try block, so this insert throws,
        // commit is never reached, and leaving the block destroys change uncommitted.
        SubjectQueries::insert(tiny.db(), MediaKind::Books, {1, 0, QStringLiteral("duplicate id")});
        change.commit();
        QFAIL("a duplicate id was stored");
    } catch (const LibraryError &) {
    }
    // Only the subject added before the transaction remains; row 2, inserted inside it, is gone as
    // well.
    QCOMPARE(subjectCount(tiny.db()), 1);
    // The connection is usable again: no transaction was left open.
    SubjectQueries::insert(tiny.db(), MediaKind::Books, {3, 0, QStringLiteral("ادبیات")});
    QCOMPARE(subjectCount(tiny.db()), 2);
}

QTEST_GUILESS_MAIN(TestLibraryTransaction)
#include "TestLibraryTransaction.moc"
