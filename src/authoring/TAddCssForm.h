#pragma once

#include <functional>
#include <optional>

#include <QFont>

#include "logic/StyleDeclarations.h"
#include "widgets/ProgramWindow.h"
#include "widgets/StyleEditor.h"

class Library;
class QLineEdit;
class QPlainTextEdit;

// The style sheet editor: a row of `styles` as its title and its declarations, typed by hand
// or written from a font. Its mode is its caption: "add" makes a new row, "edit" loads the row
// of currentPageId, and any other caption also saves into that row. A saved style is in the
// generated sheet the next page links.
class TAddCssForm : public ProgramWindow, public StyleEditor
{
    Q_OBJECT
public:
    // Shows the font dialog over the editor, starting at current; the chosen font, or none
    // when the dialog was cancelled.
    using FontChooser = std::function<std::optional<QFont>(QWidget *parent, const QFont &current)>;

    explicit TAddCssForm(ProgramContext &context);

    void FormCreate() override;
    void FormActivate() override;
    void Image1Click();
    void Image5Click();
    void Image6Click();

    void editNewStyle() override;
    void editStyle(const QString &styleId) override;

    // Tests answer the font dialog themselves; the default is Qt's own dialog.
    void setFontChooser(FontChooser chooser);
    // The font the dialog starts at, kept between showings as the dialog keeps it.
    const StyleDeclarations::StyleFont &dialogFont() const { return m_dialogFont; }

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    void loadStyle();
    void sayIfReadOnly();
    void save(const Library &library);

    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_format = nullptr;
    FontChooser m_chooseFont;
    StyleDeclarations::StyleFont m_dialogFont;
    // The row could not be read: saving would overwrite it with the empty fields.
    bool m_readFailed = false;
};
