/*
 * Checks an open library against the expected schema and against its own rows, and returns every
 * problem found as a LibraryProblem with a table, a row label, a code and a message. checkLibrary
 * builds one CheckRun and calls its steps in a fixed order. checkSchema first records the columns
 * actually present, and every later step asks has() before reading a table or column. Subject
 * tables are then read, and their listed ids are kept in `subjects`. Next the book_subjects links
 * fill `subjectsOfBook`, which the book, page, item and style checks then use. Progress goes to
 * options.progress as rows are read and files inspected.
 */
#include "store/LibraryCheck.h"

#include <optional>
#include <vector>

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include "store/Library.h"
#include "store/LibraryCheckQueries.h"
#include "store/LibraryFile.h"
#include "store/LibraryPaths.h"
#include "store/RowId.h"
#include "store/SubjectWalk.h"

using namespace LibraryCheckQueries;

namespace {

// Values from a library are shown quoted and cut short: an id column may hold a page of text.
QString quoted(const QVariant &value)
{
    // Any value is shown through its text form. More than 40 characters keeps the first 40 plus an
    // ellipsis, so a 100-character id shows as 41 characters inside the single quotes.
    QString text = value.toString();
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("…");
    return u'\'' + text + u'\'';
}

// How a cell is stored, as opposed to what number it may convert to. The report wording depends on
// this storage form.
enum class IdForm { Integer, IntegerText, Null, Other };

IdForm formOf(const Cell &cell)
{
    if (cell.type == u"integer")
        return IdForm::Integer;
    if (cell.type == u"null")
        return IdForm::Null;
    // Text that parses whole as a number, such as '12', is IntegerText; '12a' or '1.5' is Other.
    // Any type not named here, a real for instance, is also Other.
    if (cell.type == u"text") {
        bool isNumber = false;
        cell.value.toString().toLongLong(&isNumber);
        return isNumber ? IdForm::IntegerText : IdForm::Other;
    }
    return IdForm::Other;
}

// The number the lists take the value for, as the subject list builder reads it.
std::optional<qint64> numberOf(const Cell &cell)
{
    // Kept apart from formOf: the subject walk, the listed sets and the links go by this number,
    // while the report's wording goes by the stored form. That is why nameOf and checkKey test
    // both.
    return wholeNumber(cell.value);
}

// The Sqlite type affinity of a declared column type, by the engine's own rules.
QString affinityOf(const QString &declared)
{
    // The tests run in the engine's order, and the first match wins. "FLOATING POINT" contains INT
    // and so is INTEGER; "VARCHAR(20)" is TEXT; an empty type is BLOB; "DOUBLE" is REAL; "DECIMAL"
    // is NUMERIC.
    const QString type = declared.toUpper();
    if (type.contains(u"INT"))
        return QStringLiteral("INTEGER");
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"))
        return QStringLiteral("TEXT");
    if (type.isEmpty() || type.contains(u"BLOB"))
        return QStringLiteral("BLOB");
    if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB"))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// Key is the row's own id, Link is a reference to another table's row, and Parent is a subject's
// parent_id. checkId reports NULL and non-numbers only for Key and Link; a Parent's are reported
// as unlisted reasons.
enum class IdRole { Key, Link, Parent };

// What a row loses when its own id is no whole number: a subject names no subject, so no list
// shows it (the subject walk leaves it out); any other row is listed but cannot be opened.
QString unusableKeyCost(const QString &table)
{
    // A table counts as a subject table when any media kind names it as its subject table.
    const QList<MediaKind> &kinds = MediaKinds::all();
    const bool subject = std::any_of(kinds.begin(), kinds.end(),
                                     [&](MediaKind kind) { return MediaKinds::subjectTable(kind) == table; });
    return subject ? QStringLiteral("the subject is not listed") : QStringLiteral("the row cannot be opened");
}

// Filled by checkSubjects for each kind, then read by checkFiling and checkItemSubject. While
// known is false, nothing is judged against `listed`.
struct SubjectFacts
{
    QSet<qint64> listed; // ids of the subjects the list shows
    bool known = false;  // the table is there with its id column
};

// Why a subject is not listed, found by walking up its chain of parents.
struct Unlisted
{
    // IdNotInteger: the row names no subject; its id is reported as the row's key.
    enum Reason { ParentNull, ParentNotInteger, IdNotInteger, OwnParent, ParentMissing, Cycle, BelowUnlisted };
    // Rows that are listed keep this default entry, so why() is only meaningful for unlisted rows.
    Reason reason = BelowUnlisted;
    int root = -1;      // the row where the chain breaks (itself unless BelowUnlisted)
    int parentRow = -1; // BelowUnlisted: the parent row
    QList<int> cycle;   // Cycle: the rows of the cycle, starting at this one
    // Counted on the root only. With rows 0→1→2 where row 2's parent is missing, row 2 gets below
    // = 2.
    int below = 0;      // rows whose chain breaks here
};

// How a table's rows are named in the report, and what the check of their own ids remembers.
struct RowKeys
{
    // One label per row, in scan order, so a row's index in the scanned list is its index here.
    QStringList labels;
    QSet<qint64> shared;              // ids that more than one row has
    // Filled as checkKey visits rows. The first row holding a shared id is recorded silently, and
    // each later row is reported naming it.
    QHash<qint64, QString> firstOfId; // the first row of each shared id
    bool known = false;               // the table has its id column
};

// One run of the check: what the earlier tables taught the later ones, and what was found.
struct CheckRun
{
    // Held by reference: the run must not outlive the library it checks.
    const Library &library;
    LibraryCheckOptions options;
    // Where media and covers are found, resolved once: files are reported below it.
    QString mediaBase;
    // Only expected tables that exist and are not views are entered, holding the column names
    // actually found. has() therefore decides which tables and columns any later step reads.
    QHash<QString, Columns> columns;
    QList<LibraryProblem> problems;
    QMap<MediaKind, SubjectFacts> subjects;
    // Book id to the subject ids it is filed under, built by checkLinks and read by checkFiling.
    // That is why links are checked before books.
    QHash<qint64, QList<qint64>> subjectsOfBook;
    // done and total are progress steps. total is set by countWork before any rows are scanned.
    qint64 done = 0;
    qint64 total = 0;

    CheckRun(const Library &checked, const LibraryCheckOptions &given)
        : library(checked),
          options(given),
          mediaBase(LibraryPaths::resolve(given.mediaBaseDir) + u'/')
    {
    }

    bool has(const QString &table) const { return columns.contains(table); }
    bool has(const QString &table, const char *column) const
    {
        return columns.value(table).contains(QString::fromLatin1(column));
    }

    void report(const QString &table, const QString &row, const char *code, const QString &message,
                LibraryProblem::Severity severity = LibraryProblem::Severity::Problem)
    {
        problems.append({table, row, QString::fromLatin1(code), message, severity});
    }

    RowRead rowRead()
    {
        // A callback handed to the scans: each call advances progress by one step.
        return [this] { advance(1); };
    }

    void advance(qint64 steps)
    {
        done += steps;
        // The count shown is clamped, so it never exceeds total even if done runs past it.
        if (options.progress)
            options.progress(std::min(done, total), total);
    }

    void checkSchema();
    void countWork();
    void checkSubjects(MediaKind kind);
    void checkLinks();
    void checkBooks();
    void checkPages();
    void checkItems(MediaKind kind);
    void checkStyles();

    void checkId(const QString &table, const QString &row, const char *column, const Cell &cell, IdRole role);
    // The row's own id: a whole number, not reserved, and no other row's.
    void checkKey(const QString &table, int index, const Cell &id, RowKeys &keys);
    void checkFiling(const QString &table, const QString &row, const BookScanRow &book);
    void checkItemSubject(MediaKind kind, const QString &row, const ItemScanRow &item);
    void checkItemFile(MediaKind kind, const QString &row, const ItemScanRow &item);
    void checkCover(const QString &row, const BookScanRow &book);
    void reportRefusedFile(const QString &table, const QString &row, const QString &what, const QString &file,
                           const LibraryFile::Verdict &verdict);
    QString relativePath(const QString &file) const;
};

// "id 12" for a row whose own id is a whole number, else its row id, else its position.
template <class Row>
QString rowLabel(const Row &row, const Cell *id, qsizetype index, const QSet<qint64> &sharedIds = {})
{
    // Worked cases: a unique integer id 12 gives "id 12". An id 12 shared with other rows, on
    // rowid 7, gives "id 12 (rowid 7)". A text id on rowid 7 gives "rowid 7". No rowid (negative)
    // at index 4 gives "row 5".
    if (id && formOf(*id) == IdForm::Integer) {
        const qint64 value = id->value.toLongLong();
        if (!sharedIds.contains(value))
            return QStringLiteral("id %1").arg(value);
        // A shared id without a rowid falls through to the position label, because "id 12" alone
        // would not tell the rows apart.
        if (row.rowid >= 0)
            return QStringLiteral("id %1 (rowid %2)").arg(value).arg(row.rowid);
    }
    if (row.rowid >= 0)
        return QStringLiteral("rowid %1").arg(row.rowid);
    return QStringLiteral("row %1").arg(index + 1);
}

// Only ids stored as integers are compared, so text '12' and integer 12 are not counted as
// sharing. A value seen twice or more goes into the result once.
QSet<qint64> sharedIds(const QList<Cell> &ids)
{
    QSet<qint64> seen;
    QSet<qint64> shared;
    for (const Cell &id : ids) {
        if (formOf(id) != IdForm::Integer)
            continue;
        const qint64 value = id.value.toLongLong();
        if (seen.contains(value))
            shared.insert(value);
        seen.insert(value);
    }
    return shared;
}

// Without an id column no ids are read or compared, and every label comes from the rowid or the
// position.
template <class Row> RowKeys keysOf(const QList<Row> &rows, bool hasIds)
{
    RowKeys keys;
    keys.known = hasIds;
    if (hasIds) {
        QList<Cell> ids;
        for (const Row &row : rows)
            ids.append(row.id);
        keys.shared = sharedIds(ids);
    }
    for (qsizetype index = 0; index < rows.size(); ++index)
        keys.labels.append(rowLabel(rows[index], hasIds ? &rows[index].id : nullptr, index, keys.shared));
    return keys;
}

// Closes the loop by repeating the first id: [3, 5, 9] gives "3 → 5 → 9 → 3". Ten ids give the
// first three, "… (10 subjects)", and the first again. The lists come from markCycle and are never
// empty there.
QString shortCycle(const QList<QString> &ids)
{
    QStringList shown;
    if (ids.size() <= 8) {
        shown = ids;
    } else {
        shown = {ids.at(0), ids.at(1), ids.at(2), QStringLiteral("… (%1 subjects)").arg(ids.size())};
    }
    shown.append(ids.first());
    return shown.join(QStringLiteral(" → "));
}

// What the browsers list is decided by the one subject walk (store/SubjectWalk.h), taken here
// on the rows as stored. Every row it leaves out gets the reason.
class SubjectGraph
{
public:
    // m_rows is a reference to the caller's list, which must outlive the graph; checkSubjects
    // keeps both in one scope. Ids may repeat, so m_rowsById maps one id to every row holding it.
    explicit SubjectGraph(const QList<SubjectScanRow> &rows)
        : m_rows(rows),
          m_listed(rows.size(), false)
    {
        QList<SubjectLink> links;
        links.reserve(rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            const std::optional<qint64> id = numberOf(rows[row].id);
            if (id)
                m_rowsById.insert(*id, row);
            // links is index-aligned with rows, so each ListedSubject's row indexes m_listed
            // directly.
            links.append({id, numberOf(rows[row].parentId)});
        }
        for (const ListedSubject &listed : walkSubjects(links))
            m_listed[listed.row] = true;
        explainUnlisted();
    }

    bool isListed(int row) const { return m_listed[row]; }
    const Unlisted &why(int row) const { return m_unlisted[row]; }

private:
    bool anyListed(const QList<int> &rows) const
    {
        return std::any_of(rows.begin(), rows.end(), [this](int row) { return m_listed[row]; });
    }

    // The parent row a chain goes on to, or -1 where it breaks with a reason of the row's own.
    int parentRowOf(int row, Unlisted::Reason *reason) const
    {
        // The order of the tests decides which reason a row gets: a NULL parent first, then a
        // parent that is no number, then its own parent, then its own id, then a missing parent.
        const SubjectScanRow &subject = m_rows[row];
        if (subject.parentId.value.isNull()) {
            *reason = Unlisted::ParentNull;
            return -1;
        }
        const std::optional<qint64> parent = numberOf(subject.parentId);
        if (!parent) {
            *reason = Unlisted::ParentNotInteger;
            return -1;
        }
        const std::optional<qint64> id = numberOf(subject.id);
        // Needs the row's own id as a number; a row without one can never match itself here.
        if (id && *id == *parent) {
            *reason = Unlisted::OwnParent;
            return -1;
        }
        const QList<int> candidates = m_rowsById.values(*parent);
        // Below the top level or a listed subject, only its own id keeps the row out.
        if (!id && (*parent == 0 || anyListed(candidates))) {
            *reason = Unlisted::IdNotInteger;
            return -1;
        }
        if (candidates.isEmpty()) {
            *reason = Unlisted::ParentMissing;
            return -1;
        }
        // Every row with that id is unlisted too (a listed one would have listed this row);
        // the chain goes on through the first of them.
        *reason = Unlisted::BelowUnlisted;
        // QMultiHash gives the rows of one id in no set order. Taking the smallest row index makes
        // the chain, and so the report, the same on every run.
        return *std::min_element(candidates.begin(), candidates.end());
    }

    void explainUnlisted()
    {
        // Rows are walked with three states to find cycles without recursion. A row already Done
        // hands its root to the path, and a row still OnPath means the chain has come back on
        // itself.
        m_unlisted.resize(m_rows.size());
        enum { Unvisited, OnPath, Done };
        std::vector<int> state(m_rows.size(), Unvisited);
        for (int start = 0; start < m_rows.size(); ++start) {
            // Listed rows are never explained. Rows finished by an earlier walk are not walked
            // again.
            if (m_listed[start] || state[start] == Done)
                continue;
            std::vector<int> path;
            int row = start;
            int root = -1;
            while (true) {
                // Checked before OnPath: a finished row's root is final, and the current path
                // simply joins it.
                if (state[row] == Done) {
                    root = m_unlisted[row].root;
                    break;
                }
                // Example: with 0→1→2→1 the path is [0, 1, 2] when row 1 comes up again. markCycle
                // marks rows 1 and 2, and row 0 takes row 1 as its root.
                if (state[row] == OnPath) {
                    root = markCycle(path, row);
                    break;
                }
                state[row] = OnPath;
                path.push_back(row);
                Unlisted::Reason reason = Unlisted::BelowUnlisted;
                const int parent = parentRowOf(row, &reason);
                m_unlisted[row].reason = reason;
                m_unlisted[row].parentRow = parent;
                // The chain breaks at a reason of this row's own, so it is its own root.
                if (parent < 0) {
                    m_unlisted[row].root = row;
                    root = row;
                    break;
                }
                row = parent;
            }
            // Cycle members already have their own root and keep it. Every other row on the path
            // takes the walk's root, and each row not its own root adds one to that root's
            // `below`.
            for (int walked : path) {
                if (m_unlisted[walked].reason != Unlisted::Cycle && m_unlisted[walked].root < 0)
                    m_unlisted[walked].root = root;
                if (m_unlisted[walked].root != walked)
                    ++m_unlisted[m_unlisted[walked].root].below;
                state[walked] = Done;
            }
        }
    }

    // The rows of the path from the first visit of `entry` on make a cycle; each is its own root.
    int markCycle(const std::vector<int> &path, int entry)
    {
        // The entry row is on the path, because only OnPath rows reach this call, so the cycle
        // holds at least that row.
        const auto first = std::find(path.begin(), path.end(), entry);
        QList<int> cycle(first, path.end());
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            Unlisted &member = m_unlisted[cycle[i]];
            member.reason = Unlisted::Cycle;
            member.root = cycle[i];
            // Each member's list is rotated to start at itself: for cycle [1, 2, 3], row 2 gets
            // [2, 3, 1].
            member.cycle = cycle.mid(i) + cycle.mid(0, i);
        }
        // The entry becomes the root for the path rows that led into the cycle.
        return entry;
    }

    const QList<SubjectScanRow> &m_rows;
    QMultiHash<qint64, int> m_rowsById;
    std::vector<bool> m_listed;
    std::vector<Unlisted> m_unlisted;
};

struct Finding
{
    const char *code;
    QString message;
};

// Why a subject is not listed, in one line; none when its id says it, reported as the row's key.
std::optional<Finding> unlistedFinding(const QList<SubjectScanRow> &rows, const QStringList &labels,
                                       const Unlisted &why, int index)
{
    // "subject 12" when the id is stored as an integer; otherwise the row is named by its label,
    // such as "the subject at rowid 7".
    const auto nameOf = [&](int row) {
        const std::optional<qint64> id = numberOf(rows[row].id);
        return formOf(rows[row].id) == IdForm::Integer && id ? QStringLiteral("subject %1").arg(*id)
                                                             : QStringLiteral("the subject at ") + labels[row];
    };
    // The count of rows whose chain breaks here goes into the wording: 0 gives "not listed: ", 1
    // gives the singular form, and 3 gives "nor are the 3 subjects below it".
    const QString notListed = why.below == 0 ? QStringLiteral("not listed: ")
        : why.below == 1                     ? QStringLiteral("not listed, nor is the subject below it: ")
                         : QStringLiteral("not listed, nor are the %1 subjects below it: ").arg(why.below);
    const SubjectScanRow &row = rows[index];
    switch (why.reason) {
    case Unlisted::ParentNull:
        return Finding{"subject-parent-null", notListed + QStringLiteral("parent_id is NULL")};
    case Unlisted::ParentNotInteger:
        return Finding{"subject-parent-not-integer",
                       notListed
                           + QStringLiteral("parent_id %1 is not a whole number").arg(quoted(row.parentId.value))};
    case Unlisted::OwnParent:
        return Finding{"subject-own-parent", notListed + QStringLiteral("it is its own parent")};
    case Unlisted::ParentMissing:
        return Finding{"subject-parent-missing",
                       notListed
                           + QStringLiteral("parent_id %1 names no subject").arg(numberOf(row.parentId).value_or(0))};
    case Unlisted::Cycle: {
        QList<QString> chain;
        for (int member : why.cycle) {
            const std::optional<qint64> id = numberOf(rows[member].id);
            chain.append(id ? QString::number(*id) : labels[member]);
        }
        return Finding{"subject-cycle",
                       notListed + QStringLiteral("its parents go round in a cycle: ") + shortCycle(chain)};
    }
    // Reported by checkKey as the row's own id problem, so it is not reported twice.
    case Unlisted::IdNotInteger:
        return std::nullopt;
    case Unlisted::BelowUnlisted:
        break;
    }
    // Example: with 0→1→2, where row 2's parent is missing, row 0 reads "its parent, subject 5, is
    // not listed (the chain breaks at subject 9)", naming rows 1 and 2 by their ids. The clause in
    // brackets appears only when the root is not the parent itself.
    QString message = QStringLiteral("not listed: its parent, %1, is not listed").arg(nameOf(why.parentRow));
    if (why.root != why.parentRow)
        message += QStringLiteral(" (the chain breaks at %1)").arg(nameOf(why.root));
    return Finding{"subject-below-unlisted", message};
}

} // namespace

void CheckRun::checkSchema()
{
    // Looks beside the user's file, not the private copy. Any non-empty "-wal" file is noted, not
    // counted as a problem.
    if (QFileInfo(library.path() + QStringLiteral("-wal")).size() > 0)
        report(QFileInfo(library.path()).fileName() + QStringLiteral("-wal"), {}, "wal-pending",
               QStringLiteral("committed changes wait in the WAL file: a copy of the library without it loses them, "
                              "and on read-only media they are read from a private copy"),
               LibraryProblem::Severity::Notice);
    // Views and triggers are named from the schema's text; running one could take for ever.
    QSet<QString> views;
    // ownStatements names views and triggers from the schema's text without running them. Every
    // statement that is not a view is reported as a trigger on its table.
    for (const OwnStatement &statement : ownStatements(library)) {
        if (statement.type == u"view") {
            // Lowercased so that a view matches an expected table name whatever its case.
            views.insert(statement.name.toLower());
        } else {
            report(statement.table, {}, "schema-trigger",
                   QStringLiteral("the table carries the trigger '%1': the viewer refuses the library")
                       .arg(statement.name));
        }
    }
    for (const TableDeclaration &expected : expectedTables()) {
        // A view is not entered in `columns`, so no later step reads its rows.
        if (views.contains(expected.name.toLower())) {
            report(expected.name, {}, "schema-view",
                   QStringLiteral("the table is a view, a query of the library's own: the viewer refuses the library, "
                                  "and its rows are not read"));
            continue;
        }
        const QList<ColumnDeclaration> actual = columnsOf(library, expected.name);
        // A table that is absent comes back with no columns and is reported missing. It stays out
        // of `columns`, so later steps skip it.
        if (actual.isEmpty()) {
            report(expected.name, {}, "schema-missing-table",
                   QStringLiteral("the table is missing: every window that reads it fails"));
            continue;
        }
        // The columns actually found are recorded, not the expected ones. has(table, column) then
        // tells later steps what really exists.
        columns.insert(expected.name, columnNames(actual));
        for (const ColumnDeclaration &column : expected.columns) {
            const auto found = std::find_if(actual.begin(), actual.end(), [&](const ColumnDeclaration &candidate) {
                return candidate.name.compare(column.name, Qt::CaseInsensitive) == 0;
            });
            if (found == actual.end()) {
                report(expected.name, {}, "schema-missing-column",
                       QStringLiteral("column %1 is missing").arg(column.name));
            } else if (affinityOf(found->type) != affinityOf(column.type)) {
                report(expected.name, {}, "schema-column-type",
                       QStringLiteral("column %1 is declared '%2'; the library format declares %3")
                           .arg(column.name, found->type, column.type));
            }
        }
    }
}

void CheckRun::countWork()
{
    // Tables that are absent or are views count no work.
    const auto rows = [this](const QString &table) { return has(table) ? rowCount(library, table) : 0; };
    for (MediaKind kind : MediaKinds::all()) {
        total += rows(MediaKinds::subjectTable(kind));
        // Items and books are read, then their files are looked at one by one.
        total += 2 * rows(MediaKinds::itemTable(kind));
    }
    // Link, page and style rows count one step each.
    total +=
        rows(QStringLiteral("book_subjects")) + rows(QStringLiteral("book_index")) + rows(QStringLiteral("styles"));
    // Reports 0 of total before any table is read.
    advance(0);
}

void CheckRun::checkId(const QString &table, const QString &row, const char *column, const Cell &cell, IdRole role)
{
    const QString name = QString::fromLatin1(column);
    switch (formOf(cell)) {
    case IdForm::Integer:
        // Integer ids need no report except for keys 0 and -1, whose meanings are reserved.
        if (role == IdRole::Key) {
            const qint64 value = cell.value.toLongLong();
            if (value == 0)
                report(table, row, "id-reserved", QStringLiteral("id 0 is reserved: it stands for 'no parent'"));
            else if (value == -1)
                report(table, row, "id-reserved",
                       QStringLiteral("id -1 is reserved: it marks an empty list, so the row cannot be opened"));
        }
        return;
    // Reported for every role, parents included, since a text id fails numeric comparison whatever
    // it names.
    case IdForm::IntegerText:
        report(table, row, "id-as-text",
               QStringLiteral("%1 %2 is stored as text: statements that compare it with a number miss it")
                   .arg(name, quoted(cell.value)));
        return;
    // A NULL or non-number parent reports nothing here; unlistedFinding gives it as the reason the
    // subject is not listed.
    case IdForm::Null:
        // A NULL parent is one of the reasons the subject is not listed, reported there.
        if (role == IdRole::Key)
            report(table, row, "id-null", QStringLiteral("id is NULL: ") + unusableKeyCost(table));
        else if (role == IdRole::Link)
            report(table, row, "id-null", QStringLiteral("%1 is NULL: it links to nothing").arg(name));
        return;
    case IdForm::Other:
        if (role == IdRole::Key)
            report(table, row, "id-not-integer",
                   QStringLiteral("id %1 is not a whole number: ").arg(quoted(cell.value)) + unusableKeyCost(table));
        else if (role == IdRole::Link)
            report(table, row, "id-not-integer",
                   QStringLiteral("%1 %2 is not a whole number: it links to nothing").arg(name, quoted(cell.value)));
        return;
    }
}

void CheckRun::checkKey(const QString &table, int index, const Cell &id, RowKeys &keys)
{
    // A table without an id column gets no key checks at all.
    if (!keys.known)
        return;
    const QString &row = keys.labels.at(index);
    checkId(table, row, "id", id, IdRole::Key);
    // Only integer ids that occur more than once need the duplicate check.
    if (formOf(id) != IdForm::Integer || !keys.shared.contains(id.value.toLongLong()))
        return;
    const qint64 value = id.value.toLongLong();
    const auto first = keys.firstOfId.constFind(value);
    // Example: rowids 3 and 8 both hold id 12. The first is recorded, and the second reads "id 12
    // is also the id of the row at id 12 (rowid 3)".
    if (first == keys.firstOfId.cend())
        keys.firstOfId.insert(value, row);
    else
        report(table, row, "id-duplicate",
               QStringLiteral("id %1 is also the id of the row at %2").arg(value).arg(*first));
}

void CheckRun::checkSubjects(MediaKind kind)
{
    const QString table = MediaKinds::subjectTable(kind);
    if (!has(table))
        return;
    // The scan advances progress once per row through rowRead.
    const QList<SubjectScanRow> rows = scanSubjects(library, kind, columns.value(table), rowRead());
    RowKeys keys = keysOf(rows, has(table, "id"));
    const bool hasParents = has(table, "parent_id");
    const SubjectGraph graph(rows);
    // Inserts the kind's facts even when its table has no id column; known then stays false.
    SubjectFacts &facts = subjects[kind];
    facts.known = keys.known;
    for (int index = 0; index < rows.size(); ++index) {
        const SubjectScanRow &row = rows[index];
        const QString &label = keys.labels.at(index);
        // Goes by numberOf, so a listed subject whose id is stored as convertible text still
        // counts as listed for books and items.
        if (const std::optional<qint64> id = numberOf(row.id); id && graph.isListed(index))
            facts.listed.insert(*id);
        checkKey(table, index, row.id, keys);
        if (hasParents)
            checkId(table, label, "parent_id", row.parentId, IdRole::Parent);
        if (row.titleNull)
            report(table, label, "title-null", QStringLiteral("title is NULL: the subject shows without a title"));
        // Unlisted reasons are only given where the table has a parent_id column.
        if (!hasParents || graph.isListed(index))
            continue;
        if (const std::optional<Finding> finding = unlistedFinding(rows, keys.labels, graph.why(index), index))
            report(table, label, finding->code, finding->message);
    }
}

void CheckRun::checkLinks()
{
    const QString table = QStringLiteral("book_subjects");
    if (!has(table))
        return;
    const QString books = MediaKinds::itemTable(MediaKind::Books);
    const QString tree = MediaKinds::subjectTable(MediaKind::Books);
    // The scan is also given the columns of the books table and of the book subject table, which
    // the existence flags on each link row relate to.
    const QList<LinkScanRow> rows =
        scanBookSubjects(library, columns.value(table), columns.value(books), columns.value(tree), rowRead());
    for (int index = 0; index < rows.size(); ++index) {
        const LinkScanRow &link = rows[index];
        // A link row has no id of its own, so it is labelled by rowid or position.
        const QString label = rowLabel(link, nullptr, index);
        if (has(table, "book_id"))
            checkId(table, label, "book_id", link.bookId, IdRole::Link);
        if (has(table, "subject_id"))
            checkId(table, label, "subject_id", link.subjectId, IdRole::Link);
        const std::optional<qint64> book = numberOf(link.bookId);
        const std::optional<qint64> subject = numberOf(link.subjectId);
        // A missing book is only judged when the link's book_id is a number and the books table
        // has an id column; the subject check below works the same way.
        if (book && has(books, "id") && !link.bookExists)
            report(table, label, "link-missing-book", QStringLiteral("book_id %1 names no book").arg(*book));
        if (subject && has(tree, "id") && !link.subjectExists)
            report(table, label, "link-missing-subject",
                   QStringLiteral("subject_id %1 names no subject in %2").arg(*subject).arg(tree));
        // Pairs are recorded even when the book or subject is missing; checkFiling then judges
        // them by the listed set.
        if (book && subject)
            subjectsOfBook[*book].append(*subject);
    }
}

void CheckRun::checkBooks()
{
    const QString table = MediaKinds::itemTable(MediaKind::Books);
    if (!has(table))
        return;
    const QList<BookScanRow> books = scanBooks(library, columns.value(table), rowRead());
    RowKeys keys = keysOf(books, has(table, "id"));
    for (int index = 0; index < books.size(); ++index) {
        const BookScanRow &book = books[index];
        checkKey(table, index, book.id, keys);
        if (book.titleNull)
            report(table, keys.labels.at(index), "title-null",
                   QStringLiteral("title is NULL: the book shows without a title"));
        checkFiling(table, keys.labels.at(index), book);
    }
    // A second pass inspects the cover files, one progress step per book. This is the second of
    // the two steps countWork gave each book.
    for (int index = 0; index < books.size(); ++index) {
        checkCover(keys.labels.at(index), books[index]);
        advance(1);
    }
}

void CheckRun::checkFiling(const QString &table, const QString &row, const BookScanRow &book)
{
    const std::optional<qint64> id = numberOf(book.id);
    // Without a book_subjects table no filing is judged, and a book whose id is no number cannot
    // be looked up.
    if (!id || !has(QStringLiteral("book_subjects")))
        return;
    const QList<qint64> filed = subjectsOfBook.value(*id);
    if (filed.isEmpty()) {
        // The library format allows it; the preparer may not have meant it.
        report(table, row, "book-without-subject",
               QStringLiteral("filed under no subject: only the alphabetical list and search find it"),
               LibraryProblem::Severity::Notice);
        return;
    }
    const SubjectFacts &facts = subjects[MediaKind::Books];
    // Nothing is judged when the book subject table or its id column is absent, and a single
    // listed subject is enough to pass. An absent kind gives default facts with known false.
    if (!facts.known
        || std::any_of(filed.begin(), filed.end(), [&](qint64 subject) { return facts.listed.contains(subject); }))
        return;
    // The subject ids are shown in link order, repeats included.
    QStringList names;
    for (qint64 subject : filed)
        names.append(QString::number(subject));
    report(table, row, "book-under-unlisted-subjects",
           QStringLiteral("no subject it is filed under is listed (%1): only the alphabetical list and search find it")
               .arg(names.join(QStringLiteral(", "))));
}

void CheckRun::checkCover(const QString &row, const BookScanRow &book)
{
    // A book without a cover name, or with a NULL id, has no cover file to look for.
    if (book.pic1.isEmpty() || book.id.value.isNull())
        return;
    const QString table = MediaKinds::itemTable(MediaKind::Books);
    const QString file = LibraryPaths::coverFile(options.mediaBaseDir, book.id.value.toString(), book.pic1);
    const LibraryFile::Verdict verdict = LibraryFile::inspect(file, LibraryFile::Kind::Picture);
    // A missing file is reported as missing, and any other unreadable state with the verdict's
    // reason. A readable file is also test-decoded, but only when options.decodesAsPicture is set.
    if (verdict.state == LibraryFile::State::Missing)
        report(table, row, "cover-missing", QStringLiteral("cover picture missing: %1").arg(relativePath(file)));
    else if (verdict.state != LibraryFile::State::Readable)
        reportRefusedFile(table, row, QStringLiteral("cover picture"), file, verdict);
    else if (options.decodesAsPicture && !options.decodesAsPicture(file))
        report(table, row, "cover-undecodable",
               QStringLiteral("cover picture cannot be read as a picture: %1").arg(relativePath(file)));
}

void CheckRun::checkPages()
{
    const QString table = QStringLiteral("book_index");
    if (!has(table))
        return;
    const QString books = MediaKinds::itemTable(MediaKind::Books);
    // Given the books table's columns, against which each page's bookExists is judged.
    const QList<PageScanRow> rows = scanPages(library, columns.value(table), columns.value(books), rowRead());
    RowKeys keys = keysOf(rows, has(table, "id"));
    for (int index = 0; index < rows.size(); ++index) {
        const PageScanRow &page = rows[index];
        const QString &label = keys.labels.at(index);
        checkKey(table, index, page.id, keys);
        if (has(table, "book_id"))
            checkId(table, label, "book_id", page.bookId, IdRole::Link);
        if (page.titleNull)
            report(table, label, "title-null",
                   QStringLiteral("title is NULL: the page shows as an empty line in its book's index"));
        const std::optional<qint64> book = numberOf(page.bookId);
        // As with links: only a numeric book_id is judged, and only when books has an id column.
        if (book && has(books, "id") && !page.bookExists)
            report(table, label, "page-missing-book",
                   QStringLiteral("book_id %1 names no book: no book shows the page").arg(*book));
    }
}

void CheckRun::checkItems(MediaKind kind)
{
    const QString table = MediaKinds::itemTable(kind);
    if (!has(table))
        return;
    const QString tree = MediaKinds::subjectTable(kind);
    const QList<ItemScanRow> rows = scanItems(library, kind, columns.value(table), columns.value(tree), rowRead());
    RowKeys keys = keysOf(rows, has(table, "id"));
    for (int index = 0; index < rows.size(); ++index) {
        const ItemScanRow &item = rows[index];
        const QString &label = keys.labels.at(index);
        checkKey(table, index, item.id, keys);
        if (has(table, "subject_id"))
            checkId(table, label, "subject_id", item.subjectId, IdRole::Link);
        if (item.titleNull)
            report(table, label, "title-null", QStringLiteral("title is NULL: the item shows without a title"));
        checkItemSubject(kind, label, item);
    }
    // As with books, the files are looked at in a second pass, one progress step each.
    for (int index = 0; index < rows.size(); ++index) {
        checkItemFile(kind, keys.labels.at(index), rows[index]);
        advance(1);
    }
}

void CheckRun::checkItemSubject(MediaKind kind, const QString &row, const ItemScanRow &item)
{
    const SubjectFacts &facts = subjects[kind];
    const std::optional<qint64> subject = numberOf(item.subjectId);
    // Nothing is judged for a subject_id that is no number (checkId reported it), or when the
    // kind's subject table or id column is absent.
    if (!subject || !facts.known)
        return;
    const QString table = MediaKinds::itemTable(kind);
    if (!item.subjectExists)
        report(table, row, "item-subject-missing",
               QStringLiteral("subject_id %1 names no subject in %2: no subject lists the item")
                   .arg(*subject)
                   .arg(MediaKinds::subjectTable(kind)));
    else if (!facts.listed.contains(*subject))
        report(table, row, "item-under-unlisted-subject",
               QStringLiteral("its subject %1 is not listed: only search finds the item").arg(*subject));
}

void CheckRun::checkItemFile(MediaKind kind, const QString &row, const ItemScanRow &item)
{
    const QString table = MediaKinds::itemTable(kind);
    // Without an extension column no item files are looked at, nor are decoders asked.
    if (!has(table, "extension"))
        return;
    QString extension;
    // The extension stays empty, and the media path is built with no suffix.
    if (item.extension.isNull()) {
        report(table, row, "item-extension-null",
               QStringLiteral("extension is NULL: the file is looked for by its id alone, with no suffix"));
    } else {
        extension = item.extension.toString();
        // Normalised before asking for a decoder: " .MP3 " becomes "mp3".
        QString suffix = extension.trimmed().toLower();
        if (suffix.startsWith(u'.'))
            suffix.remove(0, 1);
        // Empty suffixes are not asked about, and no decoder test runs when options.hasDecoder is
        // unset.
        if (!suffix.isEmpty() && options.hasDecoder && !options.hasDecoder(kind, suffix))
            report(table, row, "item-no-decoder",
                   QStringLiteral("no decoder for '.%1' files: the item cannot be %2")
                       .arg(suffix, kind == MediaKind::Photo ? QStringLiteral("shown") : QStringLiteral("played")));
    }
    // An id or subject that is no whole number is reported with its row and names no file.
    const std::optional<qint64> id = numberOf(item.id);
    const std::optional<qint64> subject = numberOf(item.subjectId);
    // The media path needs both numbers, because it is built from the subject and the item id.
    if (!id || !subject)
        return;
    const QString file = LibraryPaths::mediaFile(options.mediaBaseDir, kind, *subject, *id, extension);
    // Photos are inspected as photos; every other kind as media.
    const LibraryFile::Verdict verdict =
        LibraryFile::inspect(file, kind == MediaKind::Photo ? LibraryFile::Kind::Photo : LibraryFile::Kind::Media);
    if (verdict.state == LibraryFile::State::Missing)
        report(table, row, "item-file-missing", QStringLiteral("file missing: %1").arg(relativePath(file)));
    else if (verdict.state != LibraryFile::State::Readable)
        reportRefusedFile(table, row, QStringLiteral("file"), file, verdict);
}

void CheckRun::checkStyles()
{
    const QString table = QStringLiteral("styles");
    // Styles are only checked for their keys, so without an id column there is nothing to do.
    if (!has(table) || !has(table, "id"))
        return;
    const QList<KeyScanRow> rows = scanStyles(library, columns.value(table), rowRead());
    RowKeys keys = keysOf(rows, true);
    for (int index = 0; index < rows.size(); ++index)
        checkKey(table, index, rows[index].id, keys);
}

void CheckRun::reportRefusedFile(const QString &table, const QString &row, const QString &what, const QString &file,
                                 const LibraryFile::Verdict &verdict)
{
    // Reads, for example, "file is <reason>: the viewer takes it as missing: photo/3/7.jpg", where
    // the reason text comes from the verdict.
    report(
        table, row, "file-refused",
        QStringLiteral("%1 is %2: the viewer takes it as missing: %3").arg(what, verdict.reason, relativePath(file)));
}

QString CheckRun::relativePath(const QString &file) const
{
    // Example: with base "/lib/media/", "/lib/media/photo/3/7.jpg" becomes "photo/3/7.jpg". A path
    // outside the base is shown whole.
    return file.startsWith(mediaBase) ? file.mid(mediaBase.size()) : file;
}

QList<LibraryProblem> checkLibrary(const Library &library, const LibraryCheckOptions &options)
{
    CheckRun run(library, options);
    // Must come first: `columns`, which every later step tests with has(), is filled here.
    run.checkSchema();
    // Counts from `columns`, so it must run after the schema check and before any scan.
    run.countWork();
    // Subjects come before books, pages and items, whose checks read the listed sets.
    for (MediaKind kind : MediaKinds::all())
        run.checkSubjects(kind);
    // Links first: a book is judged by the subjects it is filed under.
    run.checkLinks();
    run.checkBooks();
    run.checkPages();
    // Books are skipped here because checkBooks already read their item table.
    for (MediaKind kind : MediaKinds::all()) {
        if (kind != MediaKind::Books)
            run.checkItems(kind);
    }
    run.checkStyles();
    // Problems come back in the order found: schema first, then table by table in the order above.
    return run.problems;
}
