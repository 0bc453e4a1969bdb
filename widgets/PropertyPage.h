#pragma once

#include <QWidget>

// One page of a PropertySheetDialog. A page fills its controls the first time it is shown; a page
// the user never opened keeps no values and writes nothing. On OK the sheet validates every loaded
// page, then saves them in order.
class PropertyPage : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyPage(const QString& title, QWidget* parent = nullptr);

    const QString& Title() const { return m_title; }

    bool IsLoaded() const { return m_loaded; }
    // Loads the page unless it already was.
    void EnsureLoaded();

    // Reads the controls into the page's values; on a failure the page has shown its message and
    // focused the box.
    virtual bool Validate() = 0;
    // Writes the values read by Validate. False keeps the sheet open (the user cancelled a failed
    // write).
    virtual bool Save() = 0;

protected:
    // Fills the controls.
    virtual void Load() = 0;

private:
    QString m_title;
    bool m_loaded = false;
};
