#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class PropertyPage;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;

// A modal sheet of tabbed property pages with OK and Cancel (and Help when a help handler is set).
// Leaving a page validates it, as OK does; OK then saves every page that was shown.
class PropertySheetDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PropertySheetDialog(const QString& caption, QWidget* parent = nullptr);

    // The sheet takes ownership. Pages are shown in the order they are added.
    void AddPage(PropertyPage* page);
    void SetHelpHandler(std::function<void()> handler);

    QPushButton* OkButton() const;
    QTabWidget* Tabs() const { return m_tabs; }
    PropertyPage* Page(int index) const { return m_pages.at(size_t(index)); }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTabChanged(int index);

    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    std::vector<PropertyPage*> m_pages;
    std::function<void()> m_help;
    int m_currentIndex = -1;
    bool m_switchingBack = false;
    bool m_shown = false;
};
