/*
 * Runs a table of link targets through OpenableLink and checks that an accepted target comes back
 * as a valid QUrl and a refused one as an invalid QUrl. A temporary folder holds an empty guide
 * file, a second file beside it and a link to the guide, so file URLs are tried against real
 * files.
 */
#include "records/LinkPolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Every link the program opens passes this one rule: the URL views, the properties' links, the
// about box and the user guide.
TEST(LinkPolicyTest, OnlyWebAndMailAddressesAndTheUserGuideOpen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString guidePath = folder.filePath(QStringLiteral("BrenvaleGuide.html"));
    const QString otherPath = folder.filePath(QStringLiteral("other.html"));
    // Both files must exist before the checks: canonicalFilePath() returns an empty string for a
    // missing file, and the second file shows that being present on disk is not enough to open.
    for (const QString& path : {guidePath, otherPath}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The guide reached through a link in another folder is still the guide.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString linkPath = folder.filePath(QStringLiteral("sub/guide.html"));
    ASSERT_TRUE(QFile::link(guidePath, linkPath));
    // Resolved only after the file is created. The temporary folder may itself lie behind a
    // symbolic link, so this can differ from guidePath.
    const QString guide = QFileInfo(guidePath).canonicalFilePath();
    const std::string guideUrl = QUrl::fromLocalFile(guidePath).toString(QUrl::FullyEncoded).toStdString();

    const struct {
        std::string target;
        bool opens;
    } cases[] = {
        {"http://example.org/page", true},
        {"https://example.org/", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"  http://example.org/spaces-around  ", true},
        {"http://example.org/a b", true},
        {"http://user@example.org:8080/?q=1#top", true},
        {"mailto:someone@example.org", true},
        {"MAILTO:someone@example.org?subject=Hi", true},
        {guideUrl, true},
        {guideUrl + "#polite-crawling", true},
        {QUrl::fromLocalFile(linkPath).toString().toStdString(), true},
        {"", false},
        {"   ", false},
        {"mailto:", false},
        {"http://", false},
        {"http:///path", false},
        {"https:example.org", false},
        {"example.org", false},
        {"www.example.org/page", false},
        {"/page.html", false},
        {"../up.html", false},
        {"?query", false},
        {"#fragment", false},
        {"//example.org/", false},
        {"file:///etc/passwd", false},
        {QUrl::fromLocalFile(otherPath).toString().toStdString(), false},
        {guide.toStdString(), false}, // a path, not a URL
        {"javascript:alert(1)", false},
        {"javascript:http://example.org/", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.org/file", false},
        {"steam://run/1", false},
        {"smb://server/share", false},
    };
    for (const auto& c : cases) {
        const QUrl url = OpenableLink(c.target, guide);
        // Only validity is compared, not the returned address. EXPECT lets the remaining rows run
        // after a failure, and the printed target tells which row failed.
        EXPECT_EQ(url.isValid(), c.opens) << c.target;
    }
    // Without an installed guide no file opens at all.
    EXPECT_FALSE(OpenableLink(guideUrl, QString()).isValid());
}

} // namespace
