/*
 * Drives the export wizard through its widgets and checks what its two pages make of them: the
 * field lists, the sample text, the header and the file name. A new wizard is built and shown for
 * each test, so no test sees another's choices; tests about several runs reuse one wizard within
 * themselves. Widgets are found by object name and changed by clicks, key strokes or setters, and
 * the results are read back from the pages or from Choices. A slot whose name ends in _data
 * supplies the rows for the slot named without it.
 */
#include "export/ui/CExportPropPage.h"
#include "export/ui/CExportPropPage2.h"
#include "export/ui/CExportWizardSheet.h"
#include "support/DialogTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

// The result is an ordered list, so a comparison fails when the right fields stand in the wrong
// order.
std::vector<std::string> Fields(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

std::string FirstLine(const std::string& sample)
{
    // Without a line end in the sample, find gives npos and substr returns the whole text.
    return sample.substr(0, sample.find("\r\n"));
}

// Returns void because QVERIFY leaves the function it stands in with a plain return. The match is
// exact since one field name can be part of another: "Name" is also the end of "SearchName".
void Select(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.front());
}

} // namespace

class ExportWizardTest : public QObject
{
    Q_OBJECT

private:
    // Replaced before each test. The accessors below look their widget up on every call, so none
    // of them holds a pointer into a wizard that is gone.
    std::unique_ptr<CExportWizardSheet> m_wizard;

    CExportPropPage* FieldsPage() { return m_wizard->FieldsPage(); }
    QListWidget* Available() { return Child<QListWidget>(m_wizard.get(), "availableList"); }
    QListWidget* Selected() { return Child<QListWidget>(m_wizard.get(), "selectedList"); }
    // Finds the pages' own buttons by object name. Back, Next and Finish belong to QWizard and are
    // fetched with its button() instead.
    QPushButton* Button(const char* name) { return Child<QPushButton>(m_wizard.get(), name); }
    QLineEdit* FileName() { return Child<QLineEdit>(m_wizard.get(), "fileNameEdit"); }
    QLineEdit* Header() { return Child<QLineEdit>(m_wizard.get(), "headerEdit"); }

private Q_SLOTS:
    // Qt Test calls this before each test function, and again for each row of a data-driven one.
    void init()
    {
        m_wizard = std::make_unique<CExportWizardSheet>();
        // The .txt ending matters: the file page replaces it with the extension of the chosen
        // delimiter, and several tests check that.
        m_wizard->SetFileName("BRV_Garden_URLs.txt");
        m_wizard->show();
        // A child of a hidden window reports isVisible() as false, so the check of the Finish
        // button means something only once the wizard is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
    }

    // Also called after a test that failed, so its widgets are gone before the next init.
    void cleanup() { m_wizard.reset(); }

    void firstExportStartsFromTheDefaults()
    {
        QVERIFY(Child<QRadioButton>(m_wizard.get(), "commaRadio")->isChecked());
        QVERIFY(!Child<QLineEdit>(m_wizard.get(), "otherEdit")->isEnabled());
        QCOMPARE(FieldsPage()->AvailableFields(),
                 Fields({"ID", "ReffererURL", "SearchName", "Status", "Result", "Redirect", "FinalURL", "DepthLevel",
                         "Length", "ContentType", "ResponseMs", "Fetched"}));
        QCOMPARE(FieldsPage()->SelectedFields(), Fields({"URL", "Name", "Title", "Keywords", "Description"}));
        QCOMPARE(FirstLine(FieldsPage()->SampleText()),
                 std::string("\"URL_0\",\"Name_0\",\"Title_0\",\"Keywords_0\",\"Description_0\""));
        // Ten rows with nine breaks between them: the box leaves out the line end that closes the
        // last row in SampleText, so no empty eleventh line appears.
        QCOMPARE(Child<QPlainTextEdit>(FieldsPage(), "sampleEdit")->toPlainText().count(QLatin1Char('\n')), 9);
        QVERIFY(!Child<QCheckBox>(m_wizard.get(), "headerCheck")->isChecked());
        QVERIFY(!m_wizard->button(QWizard::BackButton)->isEnabled());
        QVERIFY(m_wizard->button(QWizard::NextButton)->isEnabled());
        QVERIFY(!m_wizard->button(QWizard::FinishButton)->isVisible());
        // Nothing is selected in either list yet, and each of these buttons needs a selection in
        // its own list.
        QVERIFY(!Button("addButton")->isEnabled());
        QVERIFY(!Button("removeButton")->isEnabled());
        QVERIFY(SaveScreenshot(m_wizard.get(), QStringLiteral("export-wizard-fields")));
    }

    void keepsItsSizeFromOneExportToTheNext()
    {
        // The document's wizard, run for one export after another.
        m_wizard = std::make_unique<CExportWizardSheet>();
        QList<QSize> sizes;
        QList<int> sampleLines;
        for (int run = 0; run < 3; ++run) {
            m_wizard->SetFileName("BRV_Garden_URLs.txt");
            // Set up before Run, which does not return until the dialog closes. The callback takes
            // its measurements and then presses Finish itself; without that the loop would never
            // reach the next run.
            WhenModal([&, run](QWidget* modal) {
                auto* wizard = qobject_cast<QWizard*>(modal);
                QVERIFY(wizard);
                QVERIFY(QTest::qWaitForWindowExposed(wizard));
                sizes << wizard->size();
                auto* sample = Child<QPlainTextEdit>(wizard->page(0), "sampleEdit");
                // Integer division counts whole lines: a viewport 100 pixels high with a line
                // spacing of 15 gives 6.
                sampleLines << sample->viewport()->height() / sample->fontMetrics().lineSpacing();
                // The second run is the first one in which a wizard that was already closed is
                // shown again.
                if (run == 1)
                    QVERIFY(SaveScreenshot(wizard, QStringLiteral("export-wizard-second-run")));
                wizard->next();
                wizard->button(QWizard::FinishButton)->click();
            });
            QCOMPARE(m_wizard->Run(), int(QDialog::Accepted));
        }
        // Comes before the comparisons because they index the list, which holds three sizes only
        // if the callback ran in every round.
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes[1], sizes[0]);
        QCOMPARE(sizes[2], sizes[0]);
        // The Sample box shows as many lines every time.
        QCOMPARE(sampleLines[1], sampleLines[0]);
        QCOMPARE(sampleLines[2], sampleLines[0]);
    }

    void addPutsFieldsBeforeTheSelectedOneOrAtTheEnd()
    {
        // Nothing is selected in the right-hand list at this point, so Add puts ID at the end.
        Select(Available(), QStringLiteral("ID"));
        QVERIFY(Button("addButton")->isEnabled());
        Button("addButton")->click();
        QCOMPARE(FieldsPage()->SelectedFields(), Fields({"URL", "Name", "Title", "Keywords", "Description", "ID"}));
        // The ID column holds the bare row number.
        QVERIFY(FieldsPage()->SampleText().ends_with("\"Description_9\",9\r\n"));

        Select(Selected(), QStringLiteral("Name"));
        // With ID gone, rows 0 and 1 are ReffererURL and SearchName. They go in before Name and
        // keep their own order.
        Available()->item(0)->setSelected(true);
        Available()->item(1)->setSelected(true);
        Button("addButton")->click();
        QCOMPARE(FieldsPage()->SelectedFields(),
                 Fields({"URL", "ReffererURL", "SearchName", "Name", "Title", "Keywords", "Description", "ID"}));
        // Twelve fields at the start, less ID and the two just added, leaves 9.
        QCOMPARE(Available()->count(), 9);
        // The status, the redirect, the depth, the size and the time are bare numbers in the file, and so in
        // the sample; the words are text.
        Select(Selected(), QStringLiteral("URL"));
        // The loop then selects all nine rows. They are inserted before URL in list order, so the
        // first sample row begins with the value of Status and reaches URL_0 after nine values.
        Select(Available(), QStringLiteral("Status"));
        for (int row = 0; row < Available()->count(); ++row)
            Available()->item(row)->setSelected(true);
        Button("addButton")->click();
        QCOMPARE(Available()->count(), 0);
        QVERIFY(!Button("addAllButton")->isEnabled());
        QVERIFY(FieldsPage()->SampleText().starts_with(
            "200,\"Result_0\",301,\"FinalURL_0\",1,2048,\"ContentType_0\",120,\"Fetched_0\",\"URL_0\","));
    }

    void delimiterChoicesShapeTheSample_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("tab") << "tabRadio" << "" << "\"URL_0\"\t\"Name_0\"";
        QTest::newRow("semicolon") << "semicolonRadio" << "" << "\"URL_0\";\"Name_0\"";
        QTest::newRow("vertical bar") << "verticalBarRadio" << "" << "\"URL_0\"|\"Name_0\"";
        QTest::newRow("other, empty") << "otherRadio" << "" << "\"URL_0\"\"Name_0\"";
        QTest::newRow("other, ::") << "otherRadio" << "::" << "\"URL_0\"::\"Name_0\"";
        // clang-format on
    }

    void delimiterChoicesShapeTheSample()
    {
        QFETCH(QString, button);
        QFETCH(QString, other);
        QFETCH(QString, line);
        // Only the first two fields, so the line is short.
        for (int i = 0; i < 3; ++i) {
            // Removing shifts the later fields up, so row 2 is Title, then Keywords, then
            // Description, which leaves URL and Name. The row is set again each time because a
            // removal leaves nothing selected.
            Selected()->setCurrentRow(2);
            Button("removeButton")->click();
        }
        // The bytes made by toLatin1 live until the end of this statement, long enough for the
        // lookup; the pointer must not be kept beyond it.
        Child<QRadioButton>(m_wizard.get(), button.toLatin1().constData())->click();
        Child<QLineEdit>(m_wizard.get(), "otherEdit")->setText(other);
        QCOMPARE(QString::fromStdString(FirstLine(FieldsPage()->SampleText())), line);
        QCOMPARE(Child<QLineEdit>(m_wizard.get(), "otherEdit")->isEnabled(), button == QLatin1String("otherRadio"));
    }

    void otherTextCountsOnlyWhileOtherIsChosen()
    {
        // Comma is chosen, so the box is disabled and typed keys would not reach it. setText works
        // all the same.
        Child<QLineEdit>(m_wizard.get(), "otherEdit")->setText(QStringLiteral("#"));
        QCOMPARE(FieldsPage()->Delimiter(), std::string(","));
        Child<QRadioButton>(m_wizard.get(), "otherRadio")->click();
        QCOMPARE(FieldsPage()->Delimiter(), std::string("#"));
    }

    void removeUpDownAndAddAll()
    {
        Select(Selected(), QStringLiteral("Title"));
        QVERIFY(Button("upButton")->isEnabled() && Button("downButton")->isEnabled());
        Button("upButton")->click();
        QCOMPARE(FieldsPage()->SelectedFields(), Fields({"URL", "Title", "Name", "Keywords", "Description"}));
        // The moved field stays current, which is why Up can be pressed again without selecting it
        // anew.
        QCOMPARE(Selected()->currentItem()->text(), QStringLiteral("Title"));
        // Title goes from second to first place, and Up is switched off there.
        Button("upButton")->click();
        QVERIFY(!Button("upButton")->isEnabled());
        Select(Selected(), QStringLiteral("Description"));
        QVERIFY(!Button("downButton")->isEnabled());
        Select(Selected(), QStringLiteral("Keywords"));
        Button("downButton")->click();
        QCOMPARE(FieldsPage()->SelectedFields(), Fields({"Title", "URL", "Name", "Description", "Keywords"}));

        // Keywords is still current after its move, so it is the one removed. It joins the end of
        // the available list and does not go back to a place among the others.
        Button("removeButton")->click();
        QCOMPARE(FieldsPage()->AvailableFields(),
                 Fields({"ID", "ReffererURL", "SearchName", "Status", "Result", "Redirect", "FinalURL", "DepthLevel",
                         "Length", "ContentType", "ResponseMs", "Fetched", "Keywords"}));
        QVERIFY(!Button("removeButton")->isEnabled());
        QVERIFY(!Button("upButton")->isEnabled());
        QVERIFY(!Button("downButton")->isEnabled());

        // The Delete key removes too.
        Select(Selected(), QStringLiteral("URL"));
        // Sent straight to the list, so the test does not depend on which widget has the focus.
        QTest::keyClick(Selected(), Qt::Key_Delete);
        QCOMPARE(FieldsPage()->SelectedFields(), Fields({"Title", "Name", "Description"}));

        // With nothing selected on the right, the fields are appended in list order. Keywords and
        // URL come last because they were removed last, in that order.
        Button("addAllButton")->click();
        QCOMPARE(
            FieldsPage()->SelectedFields(),
            Fields({"Title", "Name", "Description", "ID", "ReffererURL", "SearchName", "Status", "Result", "Redirect",
                    "FinalURL", "DepthLevel", "Length", "ContentType", "ResponseMs", "Fetched", "Keywords", "URL"}));
    }

    void anEmptyFieldListGivesTenEmptyLines()
    {
        // Row 0 is made current in each round, since Remove works on the selected field and clears
        // the selection.
        while (Selected()->count() > 0) {
            Selected()->setCurrentRow(0);
            Button("removeButton")->click();
        }
        std::string tenLines;
        for (int i = 0; i < 10; ++i)
            tenLines += "\r\n";
        QCOMPARE(FieldsPage()->SampleText(), tenLines);
    }

    void draggingReordersTheSample()
    {
        // What a drop inside the list does to its model.
        QVERIFY(Selected()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        // moveRow counts its target row before the move: row 3 was Keywords, so URL lands just
        // ahead of it, at index 2.
        QCOMPARE(FieldsPage()->SelectedFields(), Fields({"Name", "Title", "URL", "Keywords", "Description"}));
        // No button was pressed, so the sample can only have followed the list's model.
        QVERIFY(FieldsPage()->SampleText().starts_with("\"Name_0\",\"Title_0\",\"URL_0\""));
    }

    void fileAndHeaderPage()
    {
        // Next fills in the file page: the name gets the delimiter's extension, and the default
        // header is built from the selected fields.
        m_wizard->next();
        QCOMPARE(FileName()->text(), QStringLiteral("BRV_Garden_URLs.csv"));
        QCOMPARE(Header()->text(), QStringLiteral("[URL],[Name],[Title],[Keywords],[Description]"));
        // The header is shown from the start but can be edited only while headerCheck is on.
        QVERIFY(!Header()->isEnabled());
        QVERIFY(m_wizard->button(QWizard::BackButton)->isEnabled());
        QVERIFY(m_wizard->button(QWizard::FinishButton)->isEnabled());
        QVERIFY(SaveScreenshot(m_wizard.get(), QStringLiteral("export-wizard-file")));

        // Finish depends on the file name: off while it is empty, on again after a single letter.
        FileName()->clear();
        QVERIFY(!m_wizard->button(QWizard::FinishButton)->isEnabled());
        QTest::keyClicks(FileName(), QStringLiteral("x"));
        QVERIFY(m_wizard->button(QWizard::FinishButton)->isEnabled());

        Child<QCheckBox>(m_wizard.get(), "headerCheck")->click();
        QVERIFY(Header()->isEnabled());
        // The header goes above the first row just as it stands in the box, without the quotes
        // that text fields get.
        QVERIFY(m_wizard->FilePage()->SampleText().starts_with("[URL],[Name],[Title],[Keywords],[Description]\r\n"
                                                               "\"URL_0\""));
        Header()->setText(QStringLiteral("my header"));
        QVERIFY(m_wizard->FilePage()->SampleText().starts_with("my header\r\n\"URL_0\""));

        // Back and Next again bring the default header back.
        m_wizard->back();
        // Next builds the header anew with the new delimiter, so the text "my header" is dropped.
        Child<QRadioButton>(m_wizard.get(), "semicolonRadio")->click();
        m_wizard->next();
        QCOMPARE(Header()->text(), QStringLiteral("[URL];[Name];[Title];[Keywords];[Description]"));
        // The check box was still on from before Back, so this click turns it off and the sample
        // begins with data again.
        Child<QCheckBox>(m_wizard.get(), "headerCheck")->click();
        QVERIFY(!Header()->isEnabled());
        QVERIFY(m_wizard->FilePage()->SampleText().starts_with("\"URL_0\";"));
    }

    void browseProposesTheNameWithoutItsExtension()
    {
        // The chooser writes into these two by reference, so they must outlive the first click on
        // Browse.
        QString proposed;
        QString extension;
        m_wizard->FilePage()->SetSaveFileChooser(
            [&](QWidget*, const QString& name, const QString& typeExtension) -> std::optional<QString> {
                proposed = name;
                extension = typeExtension;
                return QStringLiteral("/tmp/export/results.csv");
            });
        // Chosen before Next, so that the name and extension handed to the chooser are those for
        // tabs.
        Child<QRadioButton>(m_wizard.get(), "tabRadio")->click();
        m_wizard->next();
        Button("browseButton")->click();
        QCOMPARE(proposed, QStringLiteral("BRV_Garden_URLs"));
        // A name chosen without an extension gets the delimiter's.
        QCOMPARE(extension, QStringLiteral("tsv"));
        // The path is taken as the chooser returned it: .csv stays although the delimiter is a
        // tab.
        QCOMPARE(FileName()->text(), QStringLiteral("/tmp/export/results.csv"));

        // An empty optional means that no file was chosen, and the name already in the box must
        // stay.
        m_wizard->FilePage()->SetSaveFileChooser(
            [](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
        Button("browseButton")->click();
        QCOMPARE(FileName()->text(), QStringLiteral("/tmp/export/results.csv"));
    }

    // The name's extension says what the file holds: the proposal's follows the delimiter, a name
    // typed without one gets the delimiter's, and one the user typed stays.
    void theExtensionFollowsTheDelimiter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("typed"); // empty: the proposed name is kept
        QTest::addColumn<QString>("written");
        // clang-format off
        QTest::newRow("comma, proposed") << "commaRadio" << "" << "" << "BRV_Garden_URLs.csv";
        QTest::newRow("tab, proposed") << "tabRadio" << "" << "" << "BRV_Garden_URLs.tsv";
        QTest::newRow("semicolon, proposed") << "semicolonRadio" << "" << "" << "BRV_Garden_URLs.txt";
        QTest::newRow("vertical bar, proposed") << "verticalBarRadio" << "" << "" << "BRV_Garden_URLs.txt";
        QTest::newRow("other ::, proposed") << "otherRadio" << "::" << "" << "BRV_Garden_URLs.txt";
        // The delimiter's text decides, not the button: a comma typed under Other gives .csv just
        // as the comma button does.
        QTest::newRow("other comma, proposed") << "otherRadio" << "," << "" << "BRV_Garden_URLs.csv";
        QTest::newRow("comma, typed bare") << "commaRadio" << "" << "mine" << "mine.csv";
        QTest::newRow("tab, typed bare") << "tabRadio" << "" << "mine" << "mine.tsv";
        QTest::newRow("semicolon, typed bare") << "semicolonRadio" << "" << "mine" << "mine.txt";
        QTest::newRow("other ::, typed bare") << "otherRadio" << "::" << "mine" << "mine.txt";
        // Only the last part of the path is searched for an extension; the dot in the folder a.b
        // does not count.
        QTest::newRow("comma, typed bare in a dotted folder") << "commaRadio" << "" << "/tmp/a.b/mine" << "/tmp/a.b/mine.csv";
        QTest::newRow("comma, typed .txt") << "commaRadio" << "" << "mine.txt" << "mine.txt";
        QTest::newRow("tab, typed .dat") << "tabRadio" << "" << "mine.dat" << "mine.dat";
        QTest::newRow("semicolon, typed .csv") << "semicolonRadio" << "" << "mine.csv" << "mine.csv";
        QTest::newRow("other ::, typed .tsv") << "otherRadio" << "::" << "mine.tsv" << "mine.tsv";
        // clang-format on
    }

    void theExtensionFollowsTheDelimiter()
    {
        QFETCH(QString, button);
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Child<QRadioButton>(m_wizard.get(), button.toLatin1().constData())->click();
        Child<QLineEdit>(m_wizard.get(), "otherEdit")->setText(other);
        m_wizard->next();
        if (!typed.isEmpty()) {
            // Selected first so that the typed name replaces the proposal and is not added to it.
            FileName()->selectAll();
            QTest::keyClicks(FileName(), typed);
        }
        m_wizard->button(QWizard::FinishButton)->click();
        QVERIFY(!m_wizard->isVisible());
        // Read from Choices, where a bare name has its extension: "mine" typed with tab chosen
        // comes out as "mine.tsv".
        QCOMPARE(QString::fromStdString(m_wizard->Choices(false).fileName), written);
    }

    // Going back for another delimiter changes the proposed extension, also after the name before it
    // was edited, until the user types an extension of their own.
    void theProposedExtensionFollowsEveryDelimiterChange()
    {
        m_wizard->next();
        QCOMPARE(FileName()->text(), QStringLiteral("BRV_Garden_URLs.csv"));
        // Steps, one after the other: what the user types on the file page (nothing when empty),
        // then the delimiter chosen after going back, and the name shown on Next.
        const struct {
            const char* typed;
            const char* button;
            const char* shown;
        } steps[] = {
            {"", "tabRadio", "BRV_Garden_URLs.tsv"},
            {"results.tsv", "semicolonRadio", "results.txt"}, // only the name before it edited
            {"results.csv", "tabRadio", "results.csv"},       // an extension of the user's own
        };
        // Each step starts from the state the last one left. results.tsv carries the extension
        // proposed for tab, so it still follows and becomes results.txt; results.csv differs from
        // the proposed .txt, so it counts as the user's own and stays when tab is chosen.
        for (const auto& step : steps) {
            if (*step.typed) {
                FileName()->selectAll();
                QTest::keyClicks(FileName(), QLatin1String(step.typed));
            }
            m_wizard->back();
            Child<QRadioButton>(m_wizard.get(), step.button)->click();
            m_wizard->next();
            QCOMPARE(FileName()->text(), QLatin1String(step.shown));
        }

        // The next export's proposal follows again.
        m_wizard->SetFileName("BRV_URLs.txt");
        m_wizard->restart();
        m_wizard->next();
        QCOMPARE(FileName()->text(), QStringLiteral("BRV_URLs.tsv"));
    }

    void choicesAreKeptBetweenRuns()
    {
        // init has already shown the wizard as an ordinary window; it is hidden so that Run can
        // open it as a modal dialog.
        m_wizard->hide();
        WhenModal([this](QWidget*) {
            Select(Selected(), QStringLiteral("Name"));
            Button("removeButton")->click();
            Child<QRadioButton>(m_wizard.get(), "tabRadio")->click();
            m_wizard->next();
            Child<QCheckBox>(m_wizard.get(), "headerCheck")->click();
            // Leaving by reject is the point: the field list, the delimiter and the header check
            // must survive a cancelled run too.
            m_wizard->reject();
        });
        QCOMPARE(m_wizard->Run(), int(QDialog::Rejected));

        m_wizard->SetFileName("BRV_URLs.txt");
        // Noted in the callback and checked after Run, because a QVERIFY that fails inside the
        // lambda would leave only the lambda and the dialog would stay open.
        bool onFirstPage = false;
        WhenModal([this, &onFirstPage](QWidget*) {
            onFirstPage = m_wizard->currentPage() == FieldsPage();
            m_wizard->next();
            m_wizard->button(QWizard::FinishButton)->click();
        });
        QCOMPARE(m_wizard->Run(), int(QDialog::Accepted));
        QVERIFY(onFirstPage);
        const ExportChoices choices = m_wizard->Choices(true);
        QVERIFY(choices.allSearches);
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QVERIFY((choices.fields ==
                 std::vector{ExportField::URL, ExportField::Title, ExportField::Keywords, ExportField::Description}));
        QCOMPARE(choices.delimiter, std::string("\t"));
        QVERIFY(choices.headerWanted);
        // Only the check mark was carried over; the text is built from the four remaining fields
        // and the tab.
        QCOMPARE(choices.headerText, std::string("[URL]\t[Title]\t[Keywords]\t[Description]"));
        QCOMPARE(choices.fileName, std::string("BRV_URLs.tsv"));
    }
};

// Supplies main with a QApplication and runs the private slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ExportWizardTest)
#include "ExportWizardTest.moc"
