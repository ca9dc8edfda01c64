/*
 * Builds one function per window, giving the control table that each window and its default skin
 * are made from: a name, a caption, a client size and a list of ControlEntry values. Each value
 * comes from the ControlEntry factories and their chained setters. Most full-size 800 x 600
 * windows list a Background picture first, stack picture buttons 25 pixels apart in a right-hand
 * column and end with windowButtons(). Small dialogs list plain controls with no picture roles.
 * Repeated shapes come from small helpers and lambdas that fix a control's kind and size, and from
 * per-window tables that loops turn into rows of radio buttons, check boxes and captions.
 */
#include "skin/WindowLayouts.h"

namespace {

// Every detail line starts at x 638 and is 160 wide and 13 high, so only the name and top vary.
// pageForm2 lists them by top, 300 to 420 in steps of 20, which is why Label7 sits between Label4
// and Label5.
ControlEntry detailLabel(const char *name, int top)
{
    return ControlEntry::of(QString::fromLatin1(name), QStringLiteral("TLabel"), QRect(638, top, 160, 13));
}

// The add and rename dialogs: a title caption, the edit box and the two buttons, not skinned.
// The size is the client area of a framed window 341 pixels wide and `outerHeight` high.
WindowLayout titleDialog(const QString &name, int outerHeight)
{
    // The client width 333 is the 341-pixel frame less 8, and the height drops 34 from the outer
    // height: EditNodeForm's 117 gives 83 and AddNodeForm's 119 gives 85. The window name doubles
    // as the caption.
    WindowLayout layout{name, name, QSize(333, outerHeight - 34), {}};
    // The caption sits to the right of the edit box, which ends at 24 + 254 = 278. Every entry
    // here keeps ControlRole::Other, so the skin draws no default picture for any of them.
    ControlEntry caption = ControlEntry::of(QStringLiteral("Label1"), QStringLiteral("TLabel"), QRect(286, 21, 40, 17));
    caption.label = QStringLiteral("عنوان");
    // OK and cancel share one row below the edit box, 5 pixels apart (24 + 75 = 99, then 104).
    // Like the caption, they carry their text in label.
    ControlEntry ok = ControlEntry::of(QStringLiteral("BitBtn1"), QStringLiteral("TBitBtn"), QRect(24, 60, 75, 25));
    ok.label = QStringLiteral("تائيد");
    ControlEntry cancel =
        ControlEntry::of(QStringLiteral("BitBtn2"), QStringLiteral("TBitBtn"), QRect(104, 60, 75, 25));
    cancel.label = QStringLiteral("انصراف");
    layout.controls = {
        caption,
        ControlEntry::of(QStringLiteral("Edit1"), QStringLiteral("TEdit"), QRect(24, 16, 254, 21))
            .describedAs(QStringLiteral("عنوان موضوع")),
        ok,
        cancel,
    };
    return layout;
}

} // namespace

namespace WindowLayouts {

WindowLayout zeroForm()
{
    // The only window with no controls at all: just its name, caption and full size.
    return {QStringLiteral("zeroForm"), QStringLiteral("بسم الله الرحمن الرحيم"), QSize(800, 600), {}};
}

WindowLayout mainForm()
{
    WindowLayout layout{QStringLiteral("mainForm"), QStringLiteral("بسم الله الرحمن الرحيم"), QSize(800, 600), {}};
    // The six buttons share left 631 and width 169. Five are stacked every 25 pixels from 249 to
    // 349, and the last is set apart at 547 with its own 83 x 26 size.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlEntry::picture(QStringLiteral("Image3"), QRect(631, 249, 169, 25), ControlRole::Button,
                              QStringLiteral("کتاب‌ها")),
        ControlEntry::picture(QStringLiteral("Image4"), QRect(631, 274, 169, 25), ControlRole::Button,
                              QStringLiteral("فیلم‌ها")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(631, 299, 169, 25), ControlRole::Button,
                              QStringLiteral("صداها")),
        ControlEntry::picture(QStringLiteral("Image6"), QRect(631, 324, 169, 25), ControlRole::Button,
                              QStringLiteral("تصاویر")),
        ControlEntry::picture(QStringLiteral("Image9"), QRect(631, 349, 169, 25), ControlRole::Button,
                              QStringLiteral("جستجو")),
        ControlEntry::picture(QStringLiteral("Image10"), QRect(638, 547, 83, 26), ControlRole::Button,
                              QStringLiteral("خروج")),
    };
    // Passing true hides home and moves exit to x 736, the slot that home takes on every other
    // window.
    layout.controls += windowButtons(true);
    return layout;
}

WindowLayout TreeForm()
{
    WindowLayout layout{QStringLiteral("TreeForm"), QStringLiteral("ویرایش موضوعات"), QSize(800, 600), {}};
    // The tree spans x 15 to 616, leaving the column from 632 free for the buttons below.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlEntry::of(QStringLiteral("TreeView1"), QStringLiteral("TTreeView"), QRect(15, 47, 601, 512))
            .describedAs(QStringLiteral("درخت موضوعات"), QStringLiteral("کلیدهای جهت برای رفتن میان موضوعات")),
    };
    // Each kind's radio button with its caption to its left.
    struct Kind
    {
        // number supplies the suffix of both names, so the four kinds give Label1 to Label4 and
        // JvRadioButton1 to JvRadioButton4.
        int number;
        const char16_t *caption;
        // The radio button's top-left corner; its caption's bounds are worked out from it.
        QPoint at;
    };
    // The two columns at x 773 and 693 and the two rows at y 273 and 298 form a 2 x 2 grid.
    static const Kind kinds[] = {
        {1, u"كتاب", QPoint(773, 273)},
        {2, u"فيلم", QPoint(773, 298)},
        {3, u"صوت", QPoint(693, 273)},
        {4, u"تصوير", QPoint(693, 298)},
    };
    for (const Kind &kind : kinds) {
        // The caption ends 2 pixels left of its radio and sits 1 pixel higher. For the first kind,
        // (773, 273) gives a label at (715, 272), 56 x 19, with its right edge at 771.
        ControlEntry caption = ControlEntry::of(QStringLiteral("Label%1").arg(kind.number), QStringLiteral("TLabel"),
                                                QRect(kind.at.x() - 58, kind.at.y() - 1, 56, 19));
        caption.label = QString::fromUtf16(kind.caption);
        // The radio's accessible name repeats its caption's text, because a bare 17 x 17 radio has
        // no text of its own to announce.
        layout.controls += {
            ControlEntry::of(QStringLiteral("JvRadioButton%1").arg(kind.number), QStringLiteral("TJvRadioButton"),
                             QRect(kind.at, QSize(17, 17)))
                .describedAs(QString::fromUtf16(kind.caption), QStringLiteral("گونه موضوعات")),
            caption,
        };
    }
    // These buttons use left 632 and width 167, as AddCssForm does, and step 25 pixels from 331.
    // Most other windows use 631 and 169.
    layout.controls += {
        ControlEntry::picture(QStringLiteral("Image2"), QRect(632, 331, 167, 25), ControlRole::Button,
                              QStringLiteral("موضوع جدید")),
        ControlEntry::picture(QStringLiteral("Image3"), QRect(632, 356, 167, 25), ControlRole::Button,
                              QStringLiteral("تغییر عنوان")),
        ControlEntry::picture(QStringLiteral("Image4"), QRect(632, 381, 167, 25), ControlRole::Button,
                              QStringLiteral("حذف موضوع")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(632, 406, 167, 25), ControlRole::Button,
                              QStringLiteral("بازگشت")),
    };
    return layout;
}

WindowLayout EditNodeForm()
{
    return titleDialog(QStringLiteral("EditNodeForm"), 117);
}

WindowLayout AddNodeForm()
{
    // Only the outer height differs from EditNodeForm: 119 against 117, so this client area is 2
    // pixels taller.
    return titleDialog(QStringLiteral("AddNodeForm"), 119);
}

WindowLayout alphabetListForm()
{
    WindowLayout layout{QStringLiteral("alphabetListForm"),
                        QStringLiteral("فهرست الفبایی کتاب‌ها"),
                        QSize(800, 600),
                        {}};
    // The list spans x 32 to 617. The arrow pair sits just outside its left edge (11 + 16 = 27),
    // previous at 285 and next at 349, each 16 x 16 through ControlEntry::arrow. ListBox2 has
    // empty bounds and is hidden, so it is created but takes no room on screen.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlEntry::of(QStringLiteral("JvListBox1"), QStringLiteral("TJvListBox"), QRect(32, 138, 585, 425))
            .describedAs(QStringLiteral("فهرست الفبایی کتاب‌ها"),
                         QStringLiteral("کلیدهای جهت برای رفتن، Enter برای باز کردن")),
        ControlEntry::of(QStringLiteral("ListBox2"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlEntry::picture(QStringLiteral("Image2"), QRect(631, 249, 169, 25), ControlRole::Button,
                              QStringLiteral("فهرست موضوعی")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(631, 274, 169, 25), ControlRole::Button,
                              QStringLiteral("نمایش کتاب")),
        ControlEntry::picture(QStringLiteral("Image7"), QRect(631, 299, 169, 25), ControlRole::Button,
                              QStringLiteral("بازگشت")),
        ControlEntry::arrow(QStringLiteral("Image9"), QPoint(11, 285), true),
        ControlEntry::arrow(QStringLiteral("Image8"), QPoint(11, 349), false),
    };
    // With the default false, home stays visible at 736 and exit sits at 716.
    layout.controls += windowButtons();
    return layout;
}

WindowLayout pageForm2()
{
    WindowLayout layout{QStringLiteral("pageForm2"), QStringLiteral("کتاب‌خوان"), QSize(800, 600), {}};
    // WebBrowser1's bounds are relative to JvPanel2, named through inside(). At (1, 1) and 409 x
    // 418 it leaves a 1-pixel border on every side of the 411 x 420 panel. The page list's arrows
    // at x 438 end 4 pixels short of the list's left edge at 458.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlEntry::of(QStringLiteral("Label1"), QStringLiteral("TLabel"), QRect(610, 106, 180, 20)),
        ControlEntry::picture(QStringLiteral("book_image1"), QRect(669, 137, 105, 145), ControlRole::Picture)
            .describedAs(QStringLiteral("جلد کتاب")),
        detailLabel("Label2", 300),
        detailLabel("Label3", 320),
        detailLabel("Label4", 340),
        detailLabel("Label7", 360),
        detailLabel("Label5", 380),
        detailLabel("Label6", 400),
        detailLabel("Label8", 420),
        ControlEntry::of(QStringLiteral("Memo1"), QStringLiteral("TMemo"), QRect(638, 450, 157, 89))
            .describedAs(QStringLiteral("توضیحات کتاب")),
        ControlEntry::of(QStringLiteral("JvListBox3"), QStringLiteral("TJvListBox"), QRect(458, 147, 153, 422))
            .describedAs(QStringLiteral("فهرست صفحه‌های کتاب"),
                         QStringLiteral("کلیدهای جهت برای رفتن به صفحه دیگر")),
        ControlEntry::of(QStringLiteral("ListBox3"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlEntry::arrow(QStringLiteral("Image9"), QPoint(438, 329), true),
        ControlEntry::arrow(QStringLiteral("Image8"), QPoint(438, 385), false),
        ControlEntry::of(QStringLiteral("JvPanel2"), QStringLiteral("TJvPanel"), QRect(21, 149, 411, 420)),
        ControlEntry::of(QStringLiteral("WebBrowser1"), QStringLiteral("TWebBrowser"), QRect(1, 1, 409, 418))
            .describedAs(QStringLiteral("صفحه کتاب"),
                         QStringLiteral("Ctrl+F: جستجو در صفحه، Ctrl+بعلاوه و Ctrl+منها: اندازه متن"))
            .inside(QStringLiteral("JvPanel2")),
        ControlEntry::picture(QStringLiteral("Image7"), QRect(631, 544, 169, 25), ControlRole::Button,
                              QStringLiteral("بازگشت")),
    };
    layout.controls += windowButtons();
    return layout;
}

WindowLayout AddCssForm()
{
    WindowLayout layout{
        QStringLiteral("AddCssForm"), QStringLiteral("ویرایش شیوه‌نامه"), QSize(800, 600), {}};
    // A label with the text it shows as designed.
    const auto caption = [](const char *name, const QRect &bounds, const QString &text) {
        // Unlike detailLabel, this helper also sets label, so the text shown as designed travels
        // with the entry.
        ControlEntry label = ControlEntry::of(QString::fromLatin1(name), QStringLiteral("TLabel"), bounds);
        label.label = text;
        return label;
    };
    // Here the background is Image2, while Image1 is the 75 x 25 font button, which carries both a
    // label and a hint. Image1 is therefore not the background on this window, and only the role
    // tells the two apart.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image2"), QRect(0, 0, 800, 600), ControlRole::Background),
        caption("Label1", QRect(583, 116, 40, 16), QStringLiteral("عنوان")),
        ControlEntry::of(QStringLiteral("title"), QStringLiteral("TEdit"), QRect(264, 133, 347, 21))
            .describedAs(QStringLiteral("عنوان شیوه")),
        ControlEntry::picture(QStringLiteral("Image1"), QRect(160, 185, 75, 25), ControlRole::Button,
                              QStringLiteral("قلم"))
            .withHint(QStringLiteral("انتخاب قلم")),
        caption("Label2", QRect(568, 332, 55, 16), QStringLiteral("توضيحات")),
        ControlEntry::of(QStringLiteral("format"), QStringLiteral("TMemo"), QRect(24, 352, 587, 169))
            .describedAs(QStringLiteral("توضيحات شیوه")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(632, 331, 167, 25), ControlRole::Button,
                              QStringLiteral("ذخیره")),
        ControlEntry::picture(QStringLiteral("Image6"), QRect(632, 356, 167, 25), ControlRole::Button,
                              QStringLiteral("انصراف")),
    };
    return layout;
}

WindowLayout filmViewForm()
{
    // The table's player bounds already follow the 10-pixel rule: 10 + 573 + 10 = 593 and 10 + 405
    // + 10 = 425, the panel's own size.
    WindowLayout layout{QStringLiteral("filmViewForm"), QStringLiteral("پخش فیلم و صدا"), QSize(800, 600), {}};
    // The player itself is laid out inside the panel at every showing, 10 pixels in from its edges.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlEntry::of(QStringLiteral("title_label"), QStringLiteral("TLabel"), QRect(530, 105, 90, 24)),
        ControlEntry::of(QStringLiteral("JvPanel2"), QStringLiteral("TJvPanel"), QRect(24, 140, 593, 425)),
        ControlEntry::of(QStringLiteral("WindowsMediaPlayer1"), QStringLiteral("TWindowsMediaPlayer"),
                         QRect(10, 10, 573, 405))
            .describedAs(QStringLiteral("پخش‌کننده فیلم و صدا"))
            .inside(QStringLiteral("JvPanel2")),
        ControlEntry::picture(QStringLiteral("Image2"), QRect(631, 249, 169, 25), ControlRole::Button,
                              QStringLiteral("پخش"))
            .withHint(QStringLiteral("حرکت")),
        ControlEntry::picture(QStringLiteral("Image3"), QRect(631, 274, 169, 25), ControlRole::Button,
                              QStringLiteral("مکث"))
            .withHint(QStringLiteral("توقف")),
        ControlEntry::picture(QStringLiteral("Image4"), QRect(631, 299, 169, 25), ControlRole::Button,
                              QStringLiteral("۳۰ ثانیه جلوتر"))
            .withHint(QStringLiteral("جلوتر")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(631, 324, 169, 25), ControlRole::Button,
                              QStringLiteral("۳۰ ثانیه عقب‌تر"))
            .withHint(QStringLiteral("عقب تر")),
        ControlEntry::picture(QStringLiteral("Image6"), QRect(631, 349, 169, 25), ControlRole::Button,
                              QStringLiteral("بازگشت"))
            .withHint(QStringLiteral("بازگشت به صفحه قبل")),
    };
    layout.controls += windowButtons();
    return layout;
}

WindowLayout pageForm1()
{
    WindowLayout layout{
        QStringLiteral("pageForm1"), QStringLiteral("فهرست موضوعی کتاب‌ها"), QSize(800, 600), {}};
    // There are two list-and-arrow sets, both 144 to 556 high. The topic list spans 440 to 625
    // with arrows at x 420, and the book list spans 32 to 409 with arrows at x 11. Each list has a
    // hidden zero-size ListBox twin. JvImage1 is made as a picture with the Button role, so it
    // gets a default picture carrying its label. withKind then replaces its TImage kind with
    // TJvImage, and hidden() makes it start invisible.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlEntry::of(QStringLiteral("JvListBoxTree"), QStringLiteral("TJvListBox"), QRect(440, 144, 185, 412))
            .describedAs(QStringLiteral("فهرست موضوعات"), QStringLiteral("کلیدهای جهت برای رفتن، Enter برای باز کردن")),
        ControlEntry::of(QStringLiteral("ListBoxTree"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlEntry::of(QStringLiteral("JvListBox1"), QStringLiteral("TJvListBox"), QRect(32, 144, 377, 412))
            .describedAs(QStringLiteral("فهرست کتاب‌های موضوع"),
                         QStringLiteral("کلیدهای جهت برای رفتن، Enter برای باز کردن")),
        ControlEntry::of(QStringLiteral("ListBox2"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlEntry::picture(QStringLiteral("Image2"), QRect(631, 249, 169, 25), ControlRole::Button,
                              QStringLiteral("فهرست الفبایی")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(631, 274, 169, 25), ControlRole::Button,
                              QStringLiteral("نمایش کتاب")),
        ControlEntry::picture(QStringLiteral("Image7"), QRect(631, 299, 169, 25), ControlRole::Button,
                              QStringLiteral("بازگشت")),
        ControlEntry::arrow(QStringLiteral("Image9"), QPoint(420, 294), true),
        ControlEntry::arrow(QStringLiteral("Image8"), QPoint(420, 348), false),
        ControlEntry::arrow(QStringLiteral("Image11"), QPoint(11, 294), true),
        ControlEntry::arrow(QStringLiteral("Image10"), QPoint(11, 348), false),
        ControlEntry::picture(QStringLiteral("JvImage1"), QRect(714, 154, 37, 37), ControlRole::Button,
                              QStringLiteral("موضوعات"))
            .withKind(QStringLiteral("TJvImage"))
            .withHint(QStringLiteral("ویرایش موضوعات"))
            .hidden(),
    };
    layout.controls += windowButtons();
    return layout;
}

WindowLayout photoPreviewForm()
{
    WindowLayout layout{QStringLiteral("photoPreviewForm"), QStringLiteral("نمايش تصوير"), QSize(800, 600), {}};
    // Every small button is a 16 x 16 Button picture on the row at y 559, with a hint but no
    // label, so its default picture has no text. Only the left edge varies.
    const auto smallButton = [](const char *name, int left, const QString &hint) {
        return ControlEntry::picture(QString::fromLatin1(name), QRect(left, 559, 16, 16), ControlRole::Button)
            .withHint(hint);
    };
    // The small buttons at 528, 553, 576 and 601 sit under the right end of the photo, whose right
    // edge is at 13 + 603 = 616.
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        // Sized to its title; its right edge, over the photo's, stays where it is.
        ControlEntry::of(QStringLiteral("title_label"), QStringLiteral("TLabel"), QRect(560, 104, 56, 20)),
        ControlEntry::of(QStringLiteral("FCImage1"), QStringLiteral("TFCImage"), QRect(13, 144, 603, 409))
            .describedAs(
                QStringLiteral("تصویر"),
                QStringLiteral(
                    "بعلاوه و منها: بزرگ‌تر و کوچک‌تر، کلیدهای جهت: تصویر "
                    "دیگر")),
        ControlEntry::picture(QStringLiteral("Image3"), QRect(631, 249, 169, 25), ControlRole::Button,
                              QStringLiteral("بزرگ‌تر"))
            .withHint(QStringLiteral("بزرگتر")),
        ControlEntry::picture(QStringLiteral("Image4"), QRect(631, 274, 169, 25), ControlRole::Button,
                              QStringLiteral("کوچک‌تر"))
            .withHint(QStringLiteral("کوچکتر")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(631, 299, 169, 25), ControlRole::Button,
                              QStringLiteral("بهترین اندازه"))
            .withHint(QStringLiteral("بهترين اندازه")),
        ControlEntry::picture(QStringLiteral("Image6"), QRect(631, 324, 169, 25), ControlRole::Button,
                              QStringLiteral("بازگشت"))
            .withHint(QStringLiteral("بازگشت به صفحه قبل")),
        smallButton("Image9", 528, QStringLiteral("توقف نمايش")),
        smallButton("Image2", 553, QStringLiteral("نمايش  اتوماتيک")),
        smallButton("Image8", 576, QStringLiteral("تصوير قبل")),
        smallButton("Image7", 601, QStringLiteral("تصوير بعد")),
    };
    layout.controls += windowButtons();
    return layout;
}

WindowLayout startExportForm()
{
    // A small 372 x 136 window with plain controls, no Background picture and no windowButtons.
    WindowLayout layout{QStringLiteral("startExportForm"), QStringLiteral("تهيه خروجي"), QSize(372, 136), {}};
    // Fixes the kind to TButton and stores the caption in label. The name goes through fromLatin1,
    // so names given here must be Latin-1, as in the other lambdas of this file.
    const auto button = [](const char *name, const QString &caption, const QRect &bounds) {
        ControlEntry entry = ControlEntry::of(QString::fromLatin1(name), QStringLiteral("TButton"), bounds);
        entry.label = caption;
        return entry;
    };
    // The status line, the item being written and how far the export is, above the one button
    // whose caption is the window's state; Button1 only asks for the folder.
    layout.controls = {
        ControlEntry::of(QStringLiteral("Label1"), QStringLiteral("TLabel"), QRect(8, 12, 356, 22)),
        ControlEntry::of(QStringLiteral("ExportItem"), QStringLiteral("TLabel"), QRect(8, 38, 356, 20)),
        ControlEntry::of(QStringLiteral("ExportProgress"), QStringLiteral("TProgressBar"), QRect(16, 66, 340, 14)),
        button("Button2", QStringLiteral("تائيد"), QRect(148, 96, 75, 28)),
        button("Button1", QStringLiteral("Button1"), QRect(16, 96, 75, 25)).hidden(),
    };
    return layout;
}

WindowLayout searchForm()
{
    WindowLayout layout{QStringLiteral("searchForm"), QStringLiteral("جستجو"), QSize(800, 600), {}};
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
    };
    // Each kind: its radio button with the caption to its left, and below them its two column
    // boxes, each with its caption to its left.
    struct Kind
    {
        // The name of the label beside the radio. The names across the four kinds follow no single
        // pattern, so they are listed rather than built from a number.
        const char *caption;
        const char *radio;
        // Used as both the caption's shown text and the radio's accessible name.
        const char16_t *radioText;
        const char *first;
        const char *firstCaption;
        // Some texts end in a space. The caption keeps that space, while the accessible name is
        // trimmed before use.
        const char16_t *firstText;
        const char *second;
        const char *secondCaption;
        const char16_t *secondText;
        // top places the radio row and boxTop the check-box row below it. The gaps are 26, 25, 25
        // and 26 pixels, so boxTop is stored rather than derived from top.
        int top;
        int boxTop;
    };
    // Rows step 50 pixels down: 254, 304, 354 and 404.
    static const Kind kinds[] = {
        {"book", "book_radio", u"كتاب", "book_index_chbox", "book_index_label", u"فهرست ", "book_content_chbox",
         "book_content_label", u"متن ", 254, 280},
        {"Label11", "sound_radio", u"صوت", "sound_title_chbox", "sound_title_label", u"عنوان",
         "sound_description_chbox", "sound_description_label", u"توضيحات", 304, 329},
        {"Label14", "film_radio", u"فيلم", "film_title_chbox", "film_title_label", u"عنوان", "film_description_chbox",
         "film_description_label", u"توضيحات", 354, 379},
        {"Label17", "photo_radio", u"تصوير", "photo_title_chbox", "photo_title_label", u"عنوان",
         "photo_description_chbox", "photo_description_label", u"توضيحات", 404, 430},
    };
    // Here the kind string is passed in and converted from Latin-1 as well, so the same lambda
    // serves edits, check boxes, labels and progress bars.
    const auto entry = [](const char *name, const char *kind, const QRect &bounds) {
        return ControlEntry::of(QString::fromLatin1(name), QString::fromLatin1(kind), bounds);
    };
    // A label with the text it shows as designed.
    const auto caption = [](const QString &name, const QRect &bounds, const QString &text) {
        // Takes the name as a QString, so the callers below can pass both converted table names
        // and literals.
        ControlEntry label = ControlEntry::of(name, QStringLiteral("TLabel"), bounds);
        label.label = text;
        return label;
    };
    // Each kind adds six entries, right to left. The radio at 772 has its 80-wide caption ending
    // at 770. The first box at 768 has its caption spanning 710 to 766, and the second box at 690
    // has its caption spanning 632 to 688. For book, top 254 and boxTop 280 put the radio's
    // caption at y 253, the boxes at 280 and their captions at 279.
    for (const Kind &kind : kinds) {
        layout.controls += {
            caption(QString::fromLatin1(kind.caption), QRect(690, kind.top - 1, 80, 19),
                    QString::fromUtf16(kind.radioText)),
            entry(kind.radio, "TRadioButton", QRect(772, kind.top, 17, 17))
                .describedAs(QString::fromUtf16(kind.radioText), QStringLiteral("جستجو در این گونه")),
            entry(kind.first, "TCheckBox", QRect(768, kind.boxTop, 17, 17))
                .describedAs(QString::fromUtf16(kind.firstText).trimmed(), QStringLiteral("جستجو در این بخش")),
            caption(QString::fromLatin1(kind.firstCaption), QRect(710, kind.boxTop - 1, 56, 19),
                    QString::fromUtf16(kind.firstText)),
            entry(kind.second, "TCheckBox", QRect(690, kind.boxTop, 17, 17))
                .describedAs(QString::fromUtf16(kind.secondText).trimmed(), QStringLiteral("جستجو در این بخش")),
            caption(QString::fromLatin1(kind.secondCaption), QRect(632, kind.boxTop - 1, 56, 19),
                    QString::fromUtf16(kind.secondText)),
        };
    }
    // The phrase edit at 460, the exact-search box at 487 and the 22 x 22 search picture at 512
    // continue the right column below the last kind's boxes at 430. totalreclable starts as "-"
    // beside its Label2 heading.
    layout.controls += {
        caption(QStringLiteral("Label3"), QRect(745, 460, 41, 21), QStringLiteral("عبارت : ")),
        entry("what", "TEdit", QRect(640, 460, 105, 21))
            .describedAs(QStringLiteral("عبارت جستجو"), QStringLiteral("Enter برای جستجو")),
        entry("exact_search_chbox", "TCheckBox", QRect(733, 487, 17, 17)).describedAs(QStringLiteral("جستجوي دقيق")),
        caption(QStringLiteral("Label1"), QRect(637, 486, 94, 19), QStringLiteral("جستجوي دقيق")),
        ControlEntry::picture(QStringLiteral("Image2"), QRect(640, 512, 22, 22), ControlRole::Button)
            .withHint(QStringLiteral("جستجو")),
        caption(QStringLiteral("Label2"), QRect(504, 151, 94, 20), QStringLiteral("تعداد كل نتايج : ")),
        caption(QStringLiteral("totalreclable"), QRect(402, 151, 100, 20), QStringLiteral("-")),
    };
    // The fifteen result rows are spaced unevenly (21, 25, 23, 24 pixels and so on), so their tops
    // are listed rather than computed.
    static const int slotTops[] = {188, 209, 234, 257, 281, 306, 329, 353, 377, 401, 426, 449, 472, 496, 520};
    int slot = 0;
    // slot is incremented before use, so the names run result_title1 to result_title15. Each row
    // is 580 wide from x 18 and starts as "-".
    for (const int top : slotTops) {
        layout.controls +=
            caption(QStringLiteral("result_title%1").arg(++slot), QRect(18, top, 580, 22), QStringLiteral("-"));
    }
    // The paging arrows, the index status line and its 8-pixel-high progress bar share the bottom
    // strip left of the return button.
    layout.controls += {
        // The pages of results read right to left: the next page lies to the left.
        ControlEntry::picture(QStringLiteral("Image9"), QRect(144, 560, 16, 16), ControlRole::Button)
            .withHint(QStringLiteral("نتایج بعدی")),
        ControlEntry::picture(QStringLiteral("Image10"), QRect(189, 560, 16, 16), ControlRole::Button)
            .withHint(QStringLiteral("نتایج قبلی")),
        ControlEntry::picture(QStringLiteral("Image7"), QRect(631, 551, 169, 25), ControlRole::Button,
                              QStringLiteral("بازگشت")),
        // The search index: what it is doing, and how far a build has come.
        entry("index_status", "TLabel", QRect(224, 553, 374, 18)),
        entry("index_progress", "TProgressBar", QRect(228, 573, 366, 8)),
    };
    // search_btn is appended after the window buttons, so it is the last entry. It is hidden at
    // the origin and has only an accessible name.
    layout.controls += windowButtons();
    layout.controls +=
        entry("search_btn", "TButton", QRect(0, 0, 75, 25)).describedAs(QStringLiteral("جستجو")).hidden();
    return layout;
}

WindowLayout galleryForm()
{
    WindowLayout layout{
        QStringLiteral("galleryForm"), QStringLiteral("گنجینه رسانه‌ها"), QSize(800, 600), {}};
    layout.controls = {
        ControlEntry::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlEntry::of(QStringLiteral("JvListBoxTree"), QStringLiteral("TJvListBox"), QRect(440, 144, 185, 412))
            .describedAs(QStringLiteral("فهرست موضوعات"), QStringLiteral("کلیدهای جهت برای رفتن، Enter برای باز کردن")),
        ControlEntry::of(QStringLiteral("ListBoxTree"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlEntry::of(QStringLiteral("JvListBox1"), QStringLiteral("TJvListBox"), QRect(32, 144, 377, 412))
            .describedAs(QStringLiteral("فهرست رسانه‌های موضوع"),
                         QStringLiteral("کلیدهای جهت برای رفتن، Enter برای باز کردن")),
        ControlEntry::of(QStringLiteral("ListBox1"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlEntry::picture(QStringLiteral("Image3"), QRect(631, 249, 169, 25), ControlRole::Button,
                              QStringLiteral("نمایش")),
        ControlEntry::picture(QStringLiteral("Image5"), QRect(631, 274, 169, 25), ControlRole::Button,
                              QStringLiteral("بازگشت")),
        ControlEntry::arrow(QStringLiteral("Image9"), QPoint(420, 293), true),
        ControlEntry::arrow(QStringLiteral("Image8"), QPoint(420, 349), false),
        ControlEntry::arrow(QStringLiteral("Image6"), QPoint(11, 293), true),
        ControlEntry::arrow(QStringLiteral("Image7"), QPoint(11, 349), false),
        ControlEntry::picture(QStringLiteral("JvImage4"), QRect(585, 3, 37, 37), ControlRole::Button,
                              QStringLiteral("موضوعات"))
            .withKind(QStringLiteral("TJvImage"))
            .withHint(QStringLiteral("ویرایش موضوعات"))
            .hidden(),
    };
    layout.controls += windowButtons();
    return layout;
}

WindowLayout saveAsForm()
{
    // The caption is the window's own name, and the size is a fixed 315 x 141 with none of
    // titleDialog's frame arithmetic.
    WindowLayout layout{QStringLiteral("saveAsForm"), QStringLiteral("saveAsForm"), QSize(315, 141), {}};
    ControlEntry question =
        ControlEntry::of(QStringLiteral("Label1"), QStringLiteral("TLabel"), QRect(16, 16, 283, 17));
    question.label = QStringLiteral("لطفا نام پوسته جديد را وارد نماييد.");
    // The same order as the tree editor's dialogs: OK on the left, cancel beside it.
    ControlEntry ok = ControlEntry::of(QStringLiteral("BitBtn2"), QStringLiteral("TBitBtn"), QRect(16, 96, 75, 25));
    // On this window BitBtn2 is OK and BitBtn1 is cancel, the reverse of the names in titleDialog.
    // The placement still puts OK on the left, at 16, and cancel at 96.
    ok.label = QStringLiteral("تاييد");
    ControlEntry cancel = ControlEntry::of(QStringLiteral("BitBtn1"), QStringLiteral("TBitBtn"), QRect(96, 96, 75, 25));
    cancel.label = QStringLiteral("انصراف");
    layout.controls = {
        question,
        ControlEntry::of(QStringLiteral("Edit1"), QStringLiteral("TEdit"), QRect(16, 48, 283, 21))
            .describedAs(QStringLiteral("نام پوسته جديد")),
        ok,
        cancel,
    };
    return layout;
}
WindowLayout colorForm()
{
    // One control fills the whole 112 x 277 client area. There is no background, no caption label
    // and no window buttons.
    WindowLayout layout{QStringLiteral("colorForm"), QStringLiteral("رنگ پس زمينه"), QSize(112, 277), {}};
    layout.controls = {
        ControlEntry::of(QStringLiteral("JvGammaPanel1"), QStringLiteral("TJvGammaPanel"), QRect(0, 0, 112, 277)),
    };
    return layout;
}

// Each button is 18 x 18 at y 5, stepping 20 pixels left from minimize at 776 (ending at 794):
// maximize at 756, then 736 and 716 for home and exit.
QList<ControlEntry> windowButtons(bool mainWindow)
{
    // On the main window home is at 716 and exit at 736. Everywhere else home is at 736 and exit
    // at 716.
    const int homeLeft = mainWindow ? 716 : 736;
    const int exitLeft = mainWindow ? 736 : 716;
    ControlEntry home =
        ControlEntry::picture(QStringLiteral("home_icon"), QRect(homeLeft, 5, 18, 18), ControlRole::Home)
            .withHint(QStringLiteral("صفحه اصلی"));
    // hidden() changes home in place through the returned reference, so no reassignment is needed.
    if (mainWindow)
        home.hidden();
    // The list order is minimize, maximize, home, exit whatever mainWindow is. Only the positions
    // and home's visibility change.
    return {
        ControlEntry::picture(QStringLiteral("minimize_icon"), QRect(776, 5, 18, 18), ControlRole::Minimize)
            .withHint(QStringLiteral("کوچک کردن")),
        ControlEntry::picture(QStringLiteral("maximize_icon"), QRect(756, 5, 18, 18), ControlRole::Maximize)
            .withHint(QStringLiteral("پس‌زمینه")),
        home,
        ControlEntry::picture(QStringLiteral("exit_icon"), QRect(exitLeft, 5, 18, 18), ControlRole::Exit)
            .withHint(QStringLiteral("خروج از برنامه")),
    };
}

// Each call builds a fresh table. zeroForm, the two node dialogs, startExportForm, saveAsForm and
// colorForm are not among the ten.
QList<WindowLayout> skinnedWindows()
{
    return {mainForm(),         pageForm1(),    alphabetListForm(), galleryForm(), pageForm2(),
            photoPreviewForm(), filmViewForm(), searchForm(),       TreeForm(),    AddCssForm()};
}

} // namespace WindowLayouts
