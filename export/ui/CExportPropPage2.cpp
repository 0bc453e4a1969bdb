/*
 * Collects the target file name and an optional header line, and previews that line above the
 * first page's sample rows. The first page is held by reference and asked again for its delimiter,
 * fields and sample text each time they are needed, so it must outlive this page. Names the page
 * itself writes go through ProposeFileName, which also remembers their extension; initializePage
 * uses that to tell a proposed extension from a typed one. Header changes rebuild the sample, and
 * name changes make the wizard ask isComplete again.
 */
#include "export/ui/CExportPropPage2.h"

#include "export/ExportWriter.h"
#include "export/ui/CExportPropPage.h"
#include "export/ui/SampleBox.h"
#include "platform/DisplayText.h"
#include "platform/FileFunctions.h"
#include "widgets/PlainLabel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The name with its extension, the text after the last "." of its last part, replaced or added.
QString WithExtension(const QString& name, const QString& extension)
{
    // The dot counts only after the last slash: "out/a.txt" with "csv" gives "out/a.csv", while
    // "a.b/out" has its dot at 1 and its slash at 3, so the whole name is kept and becomes
    // "a.b/out.csv". With neither present both searches give -1 and the extension is appended.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > name.lastIndexOf(QLatin1Char('/')) ? name.left(dot) : name;
    return base + QLatin1Char('.') + extension;
}

} // namespace

CExportPropPage2::CExportPropPage2(const CExportPropPage& fieldsPage, QWidget* parent)
    : QWizardPage(parent), m_fieldsPage(fieldsPage), m_fileName(new QLineEdit(this)),
      m_browse(new QPushButton(tr("&Browse..."), this)), m_headerWanted(new QCheckBox(tr("Insert First Row:"), this)),
      m_header(new QLineEdit(this)), m_sample(MakeSampleBox(this))
{
    setTitle(tr("Export Search Results"));
    setSubTitle(tr("You must specify the file format"));
    m_fileName->setObjectName(QStringLiteral("fileNameEdit"));
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_headerWanted->setObjectName(QStringLiteral("headerCheck"));
    m_header->setObjectName(QStringLiteral("headerEdit"));

    auto* fileGroup = new QGroupBox(tr("File Name"), this);
    auto* fileRow = new QHBoxLayout(fileGroup);
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browse);

    auto* headerGroup = new QGroupBox(tr("Header"), this);
    auto* headerRow = new QHBoxLayout(headerGroup);
    headerRow->addWidget(m_headerWanted);
    headerRow->addWidget(m_header, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addWidget(headerGroup);
    layout->addWidget(PlainLabel(tr("Sample"), this));
    layout->addWidget(m_sample, 1);

    // toggled fires only on a change, so the starting state has to be applied once here.
    m_header->setEnabled(m_headerWanted->isChecked());

    connect(m_fileName, &QLineEdit::textChanged, this, &CExportPropPage2::completeChanged);
    connect(m_browse, &QPushButton::clicked, this, &CExportPropPage2::OnBrowse);
    connect(m_headerWanted, &QCheckBox::toggled, this, [this](bool checked) {
        m_header->setEnabled(checked);
        RebuildSample();
    });
    connect(m_header, &QLineEdit::textChanged, this, &CExportPropPage2::RebuildSample);
}

void CExportPropPage2::SetFileName(const std::string& fileName)
{
    ProposeFileName(DisplayText(fileName));
}

void CExportPropPage2::ProposeFileName(const QString& name)
{
    // Empty when the name has no extension; initializePage then leaves the name alone, and
    // validatePage adds one.
    m_proposedExtension = QFileInfo(name).suffix();
    m_fileName->setText(name);
}

QString CExportPropPage2::DelimiterExtension() const
{
    return QString::fromStdString(ExportWriter::FileExtensionFor(m_fieldsPage.Delimiter()));
}

std::string CExportPropPage2::FileName() const
{
    return StoredText(m_fileName->text());
}

bool CExportPropPage2::HeaderWanted() const
{
    return m_headerWanted->isChecked();
}

std::string CExportPropPage2::HeaderText() const
{
    return StoredText(m_header->text());
}

void CExportPropPage2::initializePage()
{
    // The delimiter may have changed on the first page; an extension the user typed stays.
    const QString name = m_fileName->text();
    // With "csv" proposed, "links.csv" becomes "links.tsv" if the delimiter now calls for "tsv",
    // but a typed "links.dat" stays.
    if (!m_proposedExtension.isEmpty() && QFileInfo(name).suffix() == m_proposedExtension)
        ProposeFileName(WithExtension(name, DelimiterExtension()));
    m_header->setText(DisplayText(
        m_fieldsPage.BrokenLinks() ? ExportWriter::BrokenLinksHeaderText(m_fieldsPage.Delimiter())
                                   : ExportWriter::DefaultHeaderText(m_fieldsPage.Fields(), m_fieldsPage.Delimiter())));
    // setText signals only a real change, so with an unchanged header the sample would keep the
    // first page's old rows without this call.
    RebuildSample();
    Q_EMIT completeChanged();
}

bool CExportPropPage2::isComplete() const
{
    return !m_fileName->text().isEmpty();
}

bool CExportPropPage2::validatePage()
{
    const QString name = m_fileName->text();
    // Only the last path part is looked at, and a dot anywhere in it prevents the addition.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        ProposeFileName(WithExtension(name, DelimiterExtension()));
    return true;
}

void CExportPropPage2::OnBrowse()
{
    // The proposal drops the extension; the dialog adds the chosen type's.
    std::string proposed = FileName();
    const std::string extension = ExtensionOf(proposed);
    for (std::string::size_type at; (at = proposed.find('.' + extension)) != std::string::npos;)
        proposed.erase(at, extension.size() + 1);
    // Set without ProposeFileName, so the remembered extension stays that of the last proposal; a
    // cancelled dialog leaves the name as it is.
    if (const std::optional<QString> chosen = m_chooseFile(this, DisplayText(proposed), DelimiterExtension()))
        m_fileName->setText(*chosen);
}

void CExportPropPage2::RebuildSample()
{
    m_strSample.clear();
    if (HeaderWanted())
        m_strSample = HeaderText() + "\r\n";
    m_strSample += m_fieldsPage.SampleText();
    ShowSample(m_sample, m_strSample);
}
