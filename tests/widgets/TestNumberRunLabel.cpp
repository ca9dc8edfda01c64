#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>

#include "support/ShownAsText.h"
#include "widgets/NumberRunLabel.h"

using namespace Qt::StringLiterals;

namespace {
const QChar lre(0x202A);
const QChar pdf(0x202C);

QString embedded(const QString &run)
{
    return lre + run + pdf;
}

// Both labels as the program's windows make them: right to left, text on the right.
void dress(QLabel &label, const QString &text)
{
    label.setLayoutDirection(Qt::RightToLeft);
    label.setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    label.setContentsMargins(0, 0, 12, 0);
    label.setFont(QFont(u"Noto Sans Arabic"_s, 10));
    label.resize(260, 20);
    label.setText(text);
}
} // namespace

// Numbers joined by hyphens or slashes inside Persian text, as a reader expects to read them.
class TestNumberRunLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void displayText_data();
    void displayText();
    void isbnIsDrawnLeftToRight();
    void markupIsShownAsWritten_data();
    void markupIsShownAsWritten();
    void richFormatAskedLaterStillDrawsPlain();
    void toolTipIsShownAsWritten_data();
    void toolTipIsShownAsWritten();

private:
    static bool firstGroupLeftOfLastDigit(const QString &shown, const QString &isbn);
    // Library texts that Qt would read as markup, one of them a picture on this machine.
    void markupTexts();

    QTemporaryDir m_dir;
    QString m_picture;
};

void TestNumberRunLabel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_picture = m_dir.filePath(u"red.png"_s);
    QImage red(40, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(m_picture));
}

void TestNumberRunLabel::markupTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("bold") << u"<b>گلستان</b>"_s;
    QTest::newRow("picture of this machine") << u"<img src=\"%1\"> عنوان"_s.arg(m_picture);
    QTest::newRow("entity") << u"سعدی &amp; حافظ"_s;
    QTest::newRow("escaped tag") << u"&lt;b&gt; درشت"_s;
    QTest::newRow("markup around a date") << u"<i>سال 1390-12-05</i>"_s;
    QTest::newRow("no markup") << u"مولف : سعدی"_s;
}

void TestNumberRunLabel::displayText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("isbn after a prefix") << u"شابک : 978-964-8219-24-1"_s
                                         << u"شابک : "_s + embedded(u"978-964-8219-24-1"_s);
    QTest::newRow("persian digits") << u"شابک : ۹۷۸-۹۶۴-۰۰"_s << u"شابک : "_s + embedded(u"۹۷۸-۹۶۴-۰۰"_s);
    QTest::newRow("date with slashes") << u"تاریخ 1390/05/12"_s << u"تاریخ "_s + embedded(u"1390/05/12"_s);
    QTest::newRow("two runs") << u"صفحه 12-30 و 40-45"_s
                              << u"صفحه "_s + embedded(u"12-30"_s) + u" و "_s + embedded(u"40-45"_s);
    QTest::newRow("lone number unchanged") << u"سال نشر1382"_s << u"سال نشر1382"_s;
    QTest::newRow("trailing hyphen unchanged") << u"جلد 12-"_s << u"جلد 12-"_s;
    QTest::newRow("no digits") << u"مولف : سعدی"_s << u"مولف : سعدی"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestNumberRunLabel::displayText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(NumberRunLabel::displayText(text), shown);
}

// Lays shown out as a right-to-left paragraph and reports whether the ISBN's first digit
// lands left of its last one, which is how a reader expects to see it.
bool TestNumberRunLabel::firstGroupLeftOfLastDigit(const QString &shown, const QString &isbn)
{
    QTextLayout layout(shown, QFont(u"Noto Sans Arabic"_s, 10));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // The edge of a run's first character is ambiguous at the run boundary; its second one
    // and the last digit are inside the run.
    const int second = int(shown.indexOf(isbn)) + 1;
    const int last = int(shown.lastIndexOf(isbn.back()));
    return line.cursorToX(second) < line.cursorToX(last);
}

void TestNumberRunLabel::isbnIsDrawnLeftToRight()
{
    const QString number = u"978-964-8219-24-1"_s;
    const QString isbn = u"شابک : "_s + number;
    // Without the embedding the groups come out in reverse order.
    QVERIFY(!firstGroupLeftOfLastDigit(isbn, number));
    QVERIFY(firstGroupLeftOfLastDigit(NumberRunLabel::displayText(isbn), number));

    // The label draws exactly what a plain label draws for the embedded text, and keeps
    // the text it was given.
    NumberRunLabel label;
    dress(label, isbn);
    QLabel embeddedLabel;
    dress(embeddedLabel, NumberRunLabel::displayText(isbn));
    QLabel plain;
    dress(plain, isbn);
    QCOMPARE(label.text(), isbn);
    const QImage drawn = label.grab().toImage();
    QCOMPARE(drawn, embeddedLabel.grab().toImage());
    QVERIFY(drawn != plain.grab().toImage());
}

void TestNumberRunLabel::markupIsShownAsWritten_data()
{
    markupTexts();
}

void TestNumberRunLabel::markupIsShownAsWritten()
{
    QFETCH(QString, text);
    NumberRunLabel label;
    dress(label, text);
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QVERIFY(ShownAsText::labelShows(&label, text));
    // Qt's own label would have read it as markup.
    if (Qt::mightBeRichText(text)) {
        QLabel automatic;
        ShownAsText::dressLike(automatic, label, Qt::AutoText, text);
        QVERIFY(ShownAsText::drawn(automatic) != ShownAsText::drawn(label));
    }
}

void TestNumberRunLabel::richFormatAskedLaterStillDrawsPlain()
{
    const QString text = u"<img src=\"%1\"> عنوان"_s.arg(m_picture);
    NumberRunLabel label;
    dress(label, text);
    const QImage plain = ShownAsText::drawn(label);
    label.setTextFormat(Qt::RichText);
    QCOMPARE(ShownAsText::drawn(label), plain);
}

void TestNumberRunLabel::toolTipIsShownAsWritten_data()
{
    markupTexts();
}

void TestNumberRunLabel::toolTipIsShownAsWritten()
{
    QFETCH(QString, text);
    QWidget window;
    window.resize(300, 60);
    auto *label = new NumberRunLabel(&window);
    dress(*label, u"عنوان"_s);
    label->setToolTip(text);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // From outside the label, as a pointer comes to it.
    QTest::mouseMove(&window, QPoint(5, 55));
    QTest::mouseMove(label);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    QCOMPARE(label->toolTip(), text);
    QCOMPARE(ShownAsText::toolTipShown(shown), text);
    // A text that does not look like markup goes to the tooltip untouched.
    if (!Qt::mightBeRichText(text))
        QCOMPARE(shown, text);
}

QTEST_MAIN(TestNumberRunLabel)
#include "TestNumberRunLabel.moc"
