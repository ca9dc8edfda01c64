// The subject list walk over whatever rows a subject table holds: ids and parent ids of every
// type the engine can hand over (NULL, text, reals, huge numbers), shared ids, cycles, chains,
// a subject with id 0, titles of any text. Each row of the input may stand for many equal rows.

#include <QHash>
#include <QList>
#include <QSet>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzText.h"
#include "logic/SubjectListBuilder.h"
#include "store/NoResultRow.h"

namespace {

constexpr int kMaxRows = 20000;

QVariant fuzzValue(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(input.ConsumeIntegral<qint64>());
    case 2:
        return QVariant(input.ConsumeFloatingPoint<double>());
    case 3:
        return QVariant(double(input.ConsumeIntegralInRange<int>(-2, 40)) + 0.5);
    case 4:
        return QVariant(QString::number(input.ConsumeIntegralInRange<int>(-2, 40)));
    case 5:
        return QVariant(QString::fromStdString(input.ConsumeRandomLengthString(12)));
    case 6:
        return QVariant(QByteArray::fromStdString(input.ConsumeRandomLengthString(12)));
    default:
        return QVariant(qint64(input.ConsumeIntegralInRange<int>(-2, 40)));
    }
}

struct Listed
{
    int depth;
    QString title;
    QString id;
};

Listed split(const SubjectRow &row)
{
    qsizetype spaces = 0;
    while (spaces < row.title.size() && row.title.at(spaces) == u' ')
        ++spaces;
    if (spaces % kIndentWidth != 0 || spaces / kIndentWidth > kMaxIndentLevel)
        fuzzFailure("indentation", row.title);
    return {int(spaces / kIndentWidth), row.title.mid(spaces), row.id};
}

// Rows whose parent chain reaches 0: the top level, then every row whose parent is the id of
// a row already reached. Breadth first, so the order is not the list's.
QList<qsizetype> reachable(const QList<SubjectRecord> &table)
{
    QHash<qint64, QList<qsizetype>> children;
    for (qsizetype i = 0; i < table.size(); ++i)
        children[table[i].parentId].append(i);
    QSet<qint64> expanded{0};
    QList<qsizetype> rows = children.value(0);
    for (qsizetype next = 0; next < rows.size(); ++next) {
        const qint64 id = table[rows[next]].id;
        if (!expanded.contains(id)) {
            expanded.insert(id);
            rows.append(children.value(id));
        }
    }
    return rows;
}

void check(const QList<SubjectRecord> &table, const QList<SubjectRow> &rows)
{
    const QList<qsizetype> expected = reachable(table);
    if (expected.isEmpty()) {
        if (rows != QList<SubjectRow>{{kNoResultTitle, kNoResultId}})
            fuzzFailure("no subject reachable, yet listed", rows.value(0).title);
        return;
    }
    if (rows.size() != expected.size())
        fuzzFailure("listed count", QStringLiteral("%1 listed, %2 reachable").arg(rows.size()).arg(expected.size()));

    QHash<QString, int> idCount;
    for (qsizetype i : expected)
        ++idCount[QString::number(table[i].id)];
    for (const SubjectRow &row : rows) {
        if (--idCount[row.id] < 0)
            fuzzFailure("id listed too often", row.id);
    }

    // With ids unique the whole shape can be checked: each row sits below its parent, siblings
    // in table order, titles trimmed.
    QHash<QString, qsizetype> byId;
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (byId.contains(QString::number(table[i].id)))
            return;
        byId.insert(QString::number(table[i].id), i);
    }
    QList<Listed> path; // the last row listed at each depth
    QHash<qint64, qsizetype> lastChild;
    for (const SubjectRow &row : rows) {
        const Listed listed = split(row);
        const SubjectRecord &record = table[byId.value(listed.id)];
        if (listed.title != trimmedTitle(record.title))
            fuzzFailure("title", listed.title + QStringLiteral(" for ") + record.title);
        if (listed.depth > path.size())
            fuzzFailure("depth jumps", row.title);
        path.resize(listed.depth);
        path.append(listed);
        if (listed.depth < kMaxIndentLevel) {
            const QString parent = listed.depth == 0 ? QStringLiteral("0") : path.at(listed.depth - 1).id;
            if (QString::number(record.parentId) != parent && !(listed.depth == 0 && record.parentId == 0))
                fuzzFailure("listed below another parent", listed.id + QStringLiteral(" below ") + parent);
            const qsizetype position = byId.value(listed.id);
            if (lastChild.value(record.parentId, -1) > position)
                fuzzFailure("siblings out of table order", listed.id);
            lastChild.insert(record.parentId, position);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    QList<SubjectRecord> table;
    while (input.remaining_bytes() > 0 && table.size() < kMaxRows) {
        const QVariant id = fuzzValue(input);
        const QVariant parentId = fuzzValue(input);
        const std::string title = input.ConsumeRandomLengthString(24);
        // One row in 32 stands for 1, 4, 16 ... up to 16384 equal rows: enough to show a walk
        // that slows down with every repeat, rare enough to keep most runs quick.
        const int repeatCode = input.ConsumeIntegral<uint8_t>();
        const int repeats = repeatCode < 248 ? 1 : 1 << (2 * (repeatCode - 248));
        const QString text = fuzzText(reinterpret_cast<const uint8_t *>(title.data()), title.size());
        const std::optional<SubjectRecord> record = SubjectQueries::recordFrom(id, parentId, QVariant(text));
        for (int i = 0; record && i < repeats && table.size() < kMaxRows; ++i)
            table.append(*record);
    }
    check(table, buildSubjectList(table));
    return 0;
}
