/*
 * Lays out the about box at fixed points on its picture, without a layout. Each text-dependent
 * control is placed by a corner, so another font or translation changes its extent but not that
 * corner.
 */
#include "shell/ui/CAboutDlg.h"

#include "widgets/Artwork.h"
#include "widgets/CHyperLink.h"
#include "widgets/Named.h"
#include "widgets/PlainLabel.h"
#include "widgets/UserGuide.h"

#include <QLabel>
#include <QPushButton>

namespace
{

// Where the controls sit on the picture, in its logical pixels: on the card, below the name.
constexpr QPoint VersionAt{172, 168};
constexpr QPoint LinkAt{172, 190};
constexpr QPoint CloseBottomRight{376, 238};

} // namespace

CAboutDlg::CAboutDlg(Prompter& prompter, QWidget* parent)
    : CShapedDialog(parent), m_version(Named(PlainLabel(QString::fromLatin1(VersionText), this), "versionText")),
      m_link(Named(new CHyperLink(tr("Brenvale User Guide"), prompter, this), "guideLink")),
      m_close(Named(new QPushButton(tr("Close"), this), "closeButton"))
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About Brenvale"));
    const QString picture = QStringLiteral(":/pictures/about.svg");
    // The picture is loaded twice, once for the screen's pixel ratio and once without a ratio
    // given.
    SetPicture(Artwork::LoadPictureResource(picture, devicePixelRatioF()), Artwork::LoadPictureResource(picture),
               qRgb(255, 255, 255));

    m_version->adjustSize();
    m_version->move(VersionAt);

    m_link->SetLinkTarget(UserGuideUrl().toString(QUrl::FullyEncoded).toStdString());
    m_link->move(LinkAt);

    m_close->setDefault(true);
    m_close->adjustSize();
    // Needs the size set by adjustSize just above. An 80 by 24 button goes to (376 - 80, 238 - 24)
    // = (296, 214), so a longer caption grows to the left.
    m_close->move(CloseBottomRight - QPoint(m_close->width(), m_close->height()));
    connect(m_close, &QPushButton::clicked, this, &CAboutDlg::accept);
}
