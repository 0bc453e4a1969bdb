#pragma once

#include "widgets/CShapedDialog.h"

class CHyperLink;
class Prompter;
class QLabel;
class QPushButton;

// The about box: the program's picture as a shaped window with the version line, a link to the
// user guide and a Close button.
class CAboutDlg : public CShapedDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(Prompter& prompter, QWidget* parent = nullptr);

    static constexpr const char* VersionText = "Brenvale Version 2.0";

    CHyperLink* GuideLink() const { return m_link; }

private:
    QLabel* m_version;
    CHyperLink* m_link;
    QPushButton* m_close;
};
