#pragma once

#include <QString>
#include <QWidget>

#include "widgets/SkinApplier.h"

class PictureControl;
class ProgramWindow;

// The skin engine: a utility window made once at start-up and never shown. Every full-size
// window hands itself to load() when it is activated; the window's INI file and pictures in
// the theme folder are read again each time, so an edited skin shows at the next activation.
class TthemeUnitForm : public QWidget, public SkinApplier
{
    Q_OBJECT
public:
    explicit TthemeUnitForm(QWidget *parent = nullptr);

    // The folder holding the theme folder, forward slashes only; recomputed by every load.
    const QString &skinBaseDir() const override { return m_skinBaseDir; }
    // The window most recently skinned; the skin designer works on it.
    ProgramWindow *skinTarget() const { return m_skinTarget; }

    void load(ProgramWindow *window) override;
    // Places skinTarget and every control it owns from the window's INI file, and colours
    // its owner-drawn lists.
    void ReadControlPlacement();
    // Places one control of skinTarget from its INI section.
    void setObjectProperties(QWidget *control);
    // Saves the placement of skinTarget and every control; throws LibraryError when the
    // INI file cannot be written.
    void WriteControlPlacement();

private:
    QString iniFile() const;
    void applyPicture(PictureControl *control);

    QString m_skinBaseDir;
    ProgramWindow *m_skinTarget = nullptr;
};
