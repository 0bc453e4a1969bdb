/*
 * Checks the three-page settings dialog against a temporary settings store and filter list files
 * in the same folder. The sheet is shown without blocking, so a test can change boxes, switch
 * pages and press OK step by step, then read the store directly to see what was written. A raw
 * read with a sentinel default tells a stored value from one that was never saved. To see how
 * stored values are displayed, tests write to the store first and then build another sheet.
 * Refusals are read from the prompter's recorded questions.
 */
#include "engine/DownloadFilterLists.h"
#include "engine/PoliteSettings.h"
#include "platform/FileFunctions.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "records/OutsideLinks.h"
#include "shell/ui/CSettingsPropSheet.h"
#include "support/DialogTestSupport.h"
#include "widgets/DataExchange.h"
#include "widgets/UserGuide.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

class SettingsSheetTest : public QObject
{
    Q_OBJECT

private:
    // The sheet is given references to the store and the prompter, so both must live longer than
    // it does.
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<CSettingsPropSheet> m_sheet;
    ListFilePaths m_lists;

    SettingsStore& Store() { return m_settings->Store(); }
    // Looks in the current m_sheet at each call. Tests that replace the sheet must look their
    // widgets up again, since pointers into the old one are dead.
    QWidget* Box(const char* name) { return Child<QWidget>(m_sheet.get(), name); }
    // A request only: the sheet refuses to leave a page that holds a bad value, and the current
    // index then stays as it was.
    void ShowPage(int index) { m_sheet->Tabs()->setCurrentIndex(index); }
    // click() returns after the handler has run, so the result, the store and the questions can be
    // checked on the next line.
    void PressOK() { Child<QPushButton>(m_sheet.get(), "okButton")->click(); }
    // A value nobody wrote reads as the sentinel.
    int Stored(const IntSetting& setting) { return Store().GetProfileInt(setting.section, setting.name, -99); }

private Q_SLOTS:
    void init()
    {
        // No desktop session unless a test names one: "Modify..." has nothing to open.
        qunsetenv("XDG_CURRENT_DESKTOP");
        // The sheet comes last, as it is built from the store, the list paths and the prompter.
        m_settings = std::make_unique<TempSettings>();
        m_prompter = std::make_unique<ScriptedPrompter>(PromptAnswer::Cancel);
        m_lists = ListFilePaths::In(m_settings->Folder());
        m_sheet = std::make_unique<CSettingsPropSheet>(Store(), m_lists, *m_prompter);
        m_sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
    }

    // Runs after each test or row, also a failed one. The sheet goes first because it still refers
    // to the prompter and the store.
    void cleanup()
    {
        m_sheet.reset();
        m_prompter.reset();
        m_settings.reset();
    }

    void firstOpeningShowsTheDefaults()
    {
        QCOMPARE(m_sheet->Tabs()->count(), 3);
        QCOMPARE(m_sheet->Tabs()->tabText(1), QStringLiteral("Download Filter"));
        QCOMPARE(BoxText(Box("threadsEdit")), QStringLiteral("8"));
        QCOMPARE(BoxText(Box("pagesPerDomainEdit")), QStringLiteral("10"));
        QVERIFY(Child<QRadioButton>(m_sheet.get(), "followOutsideRadio")->isChecked());
        // The number in this caption is the value of the pages box checked above, not fixed text.
        QCOMPARE(Child<QRadioButton>(m_sheet.get(), "followOutsideRadio")->text(),
                 QStringLiteral("Follow them, up to 10 pages a site"));
        QVERIFY(!Child<QCheckBox>(m_sheet.get(), "checkResourcesCheck")->isChecked());
        QCOMPARE(BoxText(Box("autoSaveMinutesEdit")), QStringLiteral("5"));
        QVERIFY(Child<QCheckBox>(m_sheet.get(), "autoSaveCheck")->isChecked());
        QVERIFY(Box("autoSaveMinutesEdit")->isEnabled());
        // Taken before the page is switched, as the picture shows whichever page is in front.
        QVERIFY(SaveScreenshot(m_sheet.get(), QStringLiteral("settings-general")));

        ShowPage(2);
        QVERIFY(Child<QRadioButton>(m_sheet.get(), "useSystemRadio")->isChecked());
        QCOMPARE(Child<QRadioButton>(m_sheet.get(), "useSystemRadio")->text(),
                 QStringLiteral("Use system proxy settings"));
        QCOMPARE(BoxText(Box("addressEdit")), QString());
        QCOMPARE(BoxText(Box("portEdit")), QStringLiteral("0"));
        // No known desktop: the button is off and says why.
        QVERIFY(!Box("modifyButton")->isEnabled());
        QVERIFY(Box("modifyButton")->toolTip().contains(QStringLiteral("http_proxy")));
        // With the system proxy chosen, the address and port boxes are off. The time limit further
        // down is not part of that choice and stays on.
        QVERIFY(!Box("addressEdit")->isEnabled());
        QVERIFY(!Box("portEdit")->isEnabled());
        QCOMPARE(BoxText(Box("fetchTimeLimitEdit")), QStringLiteral("300"));
        QVERIFY(Box("fetchTimeLimitEdit")->isEnabled());
        QVERIFY(!Child<QCheckBox>(m_sheet.get(), "fetchHttpsCheck")->isChecked());
        QCOMPARE(BoxText(Box("caFileEdit")), QString());
        QVERIFY(SaveScreenshot(m_sheet.get(), QStringLiteral("settings-internet")));
    }

    // The Internet page's check boxes: shown as their setting's default until stored, then as stored.
    void internetCheckBoxesAreStored_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("setting"); // in InternetSwitches
        QTest::newRow("https") << "fetchHttpsCheck"
                               << "Fetch https pages" << 0;
        QTest::newRow("compressed") << "askCompressedCheck"
                                    << "Ask servers for compressed pages" << 1;
    }
    void internetCheckBoxesAreStored()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(int, setting);
        static constexpr IntSetting InternetSwitches[] = {Settings::AllowHTTPS, Settings::AskCompressed};
        const IntSetting& stored = InternetSwitches[setting];
        const QByteArray name = box.toLatin1();
        // Makes sure the value found later was written by OK and was not there from the start.
        QCOMPARE(Stored(stored), -99);
        ShowPage(2);
        QCheckBox* check = Child<QCheckBox>(m_sheet.get(), name.constData());
        QCOMPARE(check->text(), caption);
        QCOMPARE(check->isChecked(), stored.defaultValue != 0);
        check->click();
        PressOK();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(Stored(stored), stored.defaultValue != 0 ? 0 : 1);

        // The new sheet is built before the old one is destroyed by the assignment. From here on,
        // check points into a deleted sheet, so the box is looked up again.
        m_sheet = std::make_unique<CSettingsPropSheet>(Store(), m_lists, *m_prompter);
        m_sheet->show();
        ShowPage(2);
        QCOMPARE(Child<QCheckBox>(m_sheet.get(), name.constData())->isChecked(), stored.defaultValue == 0);
        Child<QCheckBox>(m_sheet.get(), name.constData())->click();
        PressOK();
        QCOMPARE(Stored(stored), stored.defaultValue);
    }

    // The certificates an intranet's https servers are verified with; a file that cannot be read is
    // refused, so verification is never left without certificates.
    void trustedCertificatesFile_data()
    {
        // {dir} is the test's folder, which holds intranet-ca.pem.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a file") << "{dir}intranet-ca.pem" << true << "{dir}intranet-ca.pem";
        // Spaces around the path are removed before the file is checked and before the path is
        // stored.
        QTest::newRow("spaces around it") << "  {dir}intranet-ca.pem " << true << "{dir}intranet-ca.pem";
        QTest::newRow("empty") << QString() << true << QString();
        QTest::newRow("missing") << "{dir}gone.pem" << false << QString();
        // A folder exists but cannot be read as a file, so a test for existence alone would let
        // this row through.
        QTest::newRow("a folder") << "{dir}" << false << QString();
    }

    void trustedCertificatesFile()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        const QString folder = QString::fromStdString(m_settings->Folder());
        // The same replacement is made in both columns, because the folder's name is known only at
        // run time.
        typed.replace(QStringLiteral("{dir}"), folder);
        stored.replace(QStringLiteral("{dir}"), folder);
        QFile ca(folder + QStringLiteral("intranet-ca.pem"));
        QVERIFY(ca.open(QIODevice::WriteOnly));
        // Just the opening line, with no certificate after it. The sheet accepts this file, so OK
        // checks that the file can be read, not what it holds.
        ca.write("-----BEGIN CERTIFICATE-----\n");
        // Closing flushes the text to disk before the sheet looks at the file.
        ca.close();
        ShowPage(2);
        SetBoxText(Box("caFileEdit"), typed);
        if (QByteArray(QTest::currentDataTag()) == "a file")
            QVERIFY(SaveScreenshot(m_sheet.get(), QStringLiteral("settings-internet-certificates")));
        PressOK();
        QCOMPARE(m_sheet->isVisible(), !accepted);
        if (!accepted) {
            // The message quotes the path as typed. A refused row ends here, so its stored column
            // is not used.
            QCOMPARE(m_prompter->Questions().at(0).text,
                     "The certificates file \"" + typed.toStdString() + "\" cannot be read.");
            return;
        }
        QCOMPARE(QString::fromStdString(Store().Get(Settings::TrustedCertificates)), stored);

        m_sheet = std::make_unique<CSettingsPropSheet>(Store(), m_lists, *m_prompter);
        m_sheet->show();
        ShowPage(2);
        QCOMPARE(BoxText(Box("caFileEdit")), stored);
    }

    void modifyOpensTheDesktopsProxySettings()
    {
        // A stand-in for the desktop's settings program that notes how it was called.
        QTemporaryDir bin;
        const QString called = bin.filePath(QStringLiteral("called.txt"));
        const QString program = bin.filePath(QStringLiteral("gnome-control-center"));
        // The script writes its arguments to called.txt, and echo adds the line break that the
        // comparison below expects after "network".
        QVERIFY(WriteWholeFile("#!/bin/sh\necho \"$@\" > '" + called.toStdString() + "'\n", program.toStdString(),
                               *m_prompter));
        // The file is written as plain data; without the execute right it could not be started as
        // a program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The test's folder goes in front, so this script is found before a real program of the
        // same name.
        qputenv("PATH", bin.path().toUtf8() + ":" + path);
        // The variable is a colon-separated list, and GNOME is its second entry here.
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        // The sheet looks for the desktop and its program while it is being built. The variables
        // are therefore needed only for this line and are put back at once, before a failing check
        // could leave the test early. The click further down still works with the old PATH.
        m_sheet = std::make_unique<CSettingsPropSheet>(Store(), m_lists, *m_prompter);
        qputenv("PATH", path);
        qunsetenv("XDG_CURRENT_DESKTOP");
        m_sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
        ShowPage(2);
        QVERIFY(Box("modifyButton")->isEnabled());
        QVERIFY(SaveScreenshot(m_sheet.get(), QStringLiteral("brenvale-internet-page")));
        Child<QPushButton>(m_sheet.get(), "modifyButton")->click();
        // The script runs in a process of its own and may finish after click() returns, so the
        // file is polled until the text appears or the time runs out.
        QTRY_COMPARE(QString::fromStdString(ReadFileText(called.toStdString())), QStringLiteral("network\n"));
        // A custom proxy needs no desktop settings.
        Child<QRadioButton>(m_sheet.get(), "useCustomRadio")->click();
        QVERIFY(!Box("modifyButton")->isEnabled());
    }

    // OK saves a shown page in full, including boxes nobody touched: the defaults 10 and 8 are
    // really written. Pages that were never opened write nothing, so their settings keep reading
    // as the sentinel.
    void okStoresOnlyWhatTheShownPagesHold()
    {
        PressOK();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(Stored(Settings::NumPages), 10);
        QCOMPARE(Stored(Settings::NumThreads), 8);
        QCOMPARE(Stored(Settings::OutsideLinksChoice), int(OutsideLinks::Follow));
        QCOMPARE(Stored(Settings::CheckResources), 0);
        QCOMPARE(Stored(Settings::AutoSaveMin), 5);
        QCOMPARE(Stored(Settings::AutoSaveEnabled), 1);
        // The Internet and Download Filter pages were never shown.
        QCOMPARE(Stored(Settings::UsePreconfigProxy), -99);
        QVERIFY(!FileExists(m_lists.inclListPath));
    }

    void outOfRangeNumbersKeepTheSheetOpen_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no threads") << "threadsEdit" << "0" << "Please enter an integer between 1 and 50.";
        QTest::newRow("51 threads") << "threadsEdit" << "51" << "Please enter an integer between 1 and 50.";
        QTest::newRow("empty threads") << "threadsEdit" << "" << "Please enter an integer.";
        QTest::newRow("201 pages") << "pagesPerDomainEdit" << "201" << "Please enter an integer between 1 and 200.";
        QTest::newRow("0 minutes") << "autoSaveMinutesEdit" << "0" << "Please enter an integer between 1 and 1440.";
        QTest::newRow("1441 minutes") << "autoSaveMinutesEdit" << "1441" << "Please enter an integer between 1 and 1440.";
        QTest::newRow("71583 minutes") << "autoSaveMinutesEdit" << "71583" << "Please enter an integer between 1 and 1440.";
        QTest::newRow("no minutes") << "autoSaveMinutesEdit" << "" << "Please enter an integer.";
        // clang-format on
    }

    void outOfRangeNumbersKeepTheSheetOpen()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        SetBoxText(Box(box.toLatin1().constData()), text);
        PressOK();
        QVERIFY(m_sheet->isVisible());
        QCOMPARE(QString::fromStdString(m_prompter->Questions().at(0).text), message);
        // In the rows with a bad minutes box the threads box holds a valid 8, and still it is not
        // stored. The whole page has to be valid before any of it is saved.
        QCOMPARE(Stored(Settings::NumThreads), -99);
        // Nor can the page be left with it.
        ShowPage(2);
        QCOMPARE(m_sheet->Tabs()->currentIndex(), 0);
        // One message came from OK and one from the attempt to change the page.
        QCOMPARE(m_prompter->Questions().size(), size_t(2));
    }

    // The upper limit is 24 * 60 = 1440 minutes. It is tested as the largest number that can be
    // typed, and as the value shown for a larger stored one.
    void autosaveMinutesRunFromOneToADay()
    {
        SetBoxText(Box("autoSaveMinutesEdit"), QStringLiteral("1440"));
        PressOK();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(Stored(Settings::AutoSaveMin), 1440);

        // A stored value outside the range shows clamped.
        for (const auto& [stored, shown] : {std::pair{200000000, "1440"}, std::pair{0, "1"}}) {
            // Set before the sheet is built, because the boxes take their values from the store
            // when the sheet opens. 200000000 is shown as 1440 and 0 as 1.
            Store().Set(Settings::AutoSaveMin, stored);
            CSettingsPropSheet sheet(Store(), m_lists, *m_prompter);
            sheet.show();
            QCOMPARE(BoxText(Child<QWidget>(&sheet, "autoSaveMinutesEdit")), QString::fromLatin1(shown));
        }
    }

    void autosaveMinutesAreStoredAsTyped()
    {
        auto* autoSave = Child<QCheckBox>(m_sheet.get(), "autoSaveCheck");
        autoSave->click();
        QVERIFY(!Box("autoSaveMinutesEdit")->isEnabled());
        // With autosave off, an empty box is let through and stored as 0, while the same empty box
        // is refused when autosave is on. The next sheet would show that 0 as 1, since shown
        // values are clamped.
        SetBoxText(Box("autoSaveMinutesEdit"), QString());
        PressOK();
        QCOMPARE(Stored(Settings::AutoSaveEnabled), 0);
        QCOMPARE(Stored(Settings::AutoSaveMin), 0);
    }

    void customProxy_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("stored");
        QTest::newRow("proxy:3128") << "proxy"
                                    << "3128"
                                    << "proxy:3128";
        // An empty address is not refused. The parts are joined around the colon all the same,
        // which gives ":3128".
        QTest::newRow("no address") << ""
                                    << "3128"
                                    << ":3128";
    }

    void customProxy()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, stored);
        ShowPage(2);
        // The custom choice comes first, as the address and port boxes are off until it is made.
        Child<QRadioButton>(m_sheet.get(), "useCustomRadio")->click();
        QVERIFY(Box("addressEdit")->isEnabled());
        QVERIFY(!Box("modifyButton")->isEnabled());
        SetBoxText(Box("addressEdit"), address);
        SetBoxText(Box("portEdit"), port);
        PressOK();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(Stored(Settings::UsePreconfigProxy), 0);
        QCOMPARE(QString::fromStdString(Store().Get(Settings::ProxyServer)), stored);
    }

    void aTypedProxySurvivesTheSystemChoice()
    {
        // Both values must be stored before the next sheet is built. The sheet made by init knows
        // nothing of them.
        Store().Set(Settings::UsePreconfigProxy, 0);
        Store().Set(Settings::ProxyServer, "cache.local:8080");
        m_sheet = std::make_unique<CSettingsPropSheet>(Store(), m_lists, *m_prompter);
        m_sheet->show();
        ShowPage(2);
        QVERIFY(Child<QRadioButton>(m_sheet.get(), "useCustomRadio")->isChecked());
        QCOMPARE(BoxText(Box("addressEdit")), QStringLiteral("cache.local"));
        QCOMPARE(BoxText(Box("portEdit")), QStringLiteral("8080"));
        // Choosing the system proxy switches the flag to 1 but leaves the stored address and port
        // alone, so they are there again when the user goes back to a custom proxy.
        Child<QRadioButton>(m_sheet.get(), "useSystemRadio")->click();
        PressOK();
        QCOMPARE(Stored(Settings::UsePreconfigProxy), 1);
        QCOMPARE(Store().Get(Settings::ProxyServer), std::string("cache.local:8080"));
    }

    void fetchTimeLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // -99: refused, the sheet stays open
        QTest::addColumn<QString>("message");
        QTest::newRow("20 seconds") << "20" << 20 << QString();
        // The upper limit: 24 * 60 * 60 = 86400 seconds.
        QTest::newRow("a day") << "86400" << 86400 << QString();
        QTest::newRow("none") << "0" << -99 << "Please enter an integer between 1 and 86400.";
        QTest::newRow("empty") << "" << -99 << "Please enter an integer.";
    }

    void fetchTimeLimit()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, message);
        ShowPage(2);
        SetBoxText(Box("fetchTimeLimitEdit"), typed);
        PressOK();
        QCOMPARE(Stored(Settings::FetchTimeLimit), stored);
        // For a refused row the expected value is the sentinel itself, so one number says both
        // that nothing was stored and that the sheet is still open.
        QCOMPARE(m_sheet->isVisible(), stored == -99);
        if (!message.isEmpty())
            QCOMPARE(QString::fromStdString(m_prompter->Questions().at(0).text), message);
    }

    void aPortBeyond65535IsRefused()
    {
        ShowPage(2);
        Child<QRadioButton>(m_sheet.get(), "useCustomRadio")->click();
        // 70000 is a valid int, so it gets the message with the range, not the plain one for text
        // that is no integer. Port 0 is inside the range and is the default.
        SetBoxText(Box("portEdit"), QStringLiteral("70000"));
        PressOK();
        QVERIFY(m_sheet->isVisible());
        QCOMPARE(m_prompter->Questions().at(0).text, std::string("Please enter an integer between 0 and 65535."));
    }

    void downloadFilterListsAndDefaults()
    {
        // A separate prompter for preparing the file, so that m_prompter records only what the
        // sheet asks.
        ScriptedPrompter writer;
        // Written after init has built the sheet and still shown below, so the page reads its
        // lists when it is first opened, not at construction. The exclude list has no file and
        // shows as empty.
        QVERIFY(WriteWholeFile("example.org", m_lists.inclListPath, writer));
        ShowPage(1);
        auto* include = Child<QPlainTextEdit>(m_sheet.get(), "includeListEdit");
        auto* exclude = Child<QPlainTextEdit>(m_sheet.get(), "excludeListEdit");
        QCOMPARE(include->toPlainText(), QStringLiteral("example.org"));
        QCOMPARE(exclude->toPlainText(), QString());
        QVERIFY(SaveScreenshot(m_sheet.get(), QStringLiteral("settings-download-filter")));

        Child<QPushButton>(m_sheet.get(), "addDefaultsButton")->click();
        // The defaults start on a new line although "example.org" had no line break at its end. On
        // the second click the text already ends with one, so no blank line comes in between.
        QCOMPARE(include->toPlainText(), QStringLiteral("example.org\nhttp:\nhttps:\n"));
        QVERIFY(exclude->toPlainText().startsWith(QStringLiteral("googleadservices.com\ncache\n")));
        QVERIFY(exclude->toPlainText().endsWith(QStringLiteral("\nai=")));
        // Twice appends twice.
        Child<QPushButton>(m_sheet.get(), "addDefaultsButton")->click();
        QCOMPARE(include->toPlainText(), QStringLiteral("example.org\nhttp:\nhttps:\nhttp:\nhttps:\n"));

        // Saving trims each line, drops empty ones, keeps upper and lower case, and joins the rest
        // with CR LF and no final break. Here that leaves "cache" and ".JPG". Repeated lines are
        // not merged, as the include list shows.
        exclude->setPlainText(QStringLiteral("  cache\n.JPG\n\n"));
        PressOK();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(ReadFileText(m_lists.inclListPath), std::string("example.org\r\nhttp:\r\nhttps:\r\nhttp:\r\nhttps:"));
        QCOMPARE(ReadFileText(m_lists.exclListPath), std::string("cache\r\n.JPG"));
    }

    void outsideLinksAndResourceChecksAreStoredAndShown()
    {
        SetBoxText(Box("pagesPerDomainEdit"), QStringLiteral("25"));
        // The caption follows the box as soon as its text changes, before OK is pressed.
        QCOMPARE(Child<QRadioButton>(m_sheet.get(), "followOutsideRadio")->text(),
                 QStringLiteral("Follow them, up to 25 pages a site"));
        Child<QRadioButton>(m_sheet.get(), "checkOutsideRadio")->click();
        Child<QCheckBox>(m_sheet.get(), "checkResourcesCheck")->click();
        PressOK();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(Stored(Settings::OutsideLinksChoice), int(OutsideLinks::Check));
        QCOMPARE(Stored(Settings::CheckResources), 1);

        // A stored choice is shown when the sheet opens again; a damaged one reads as the nearest.
        for (const auto& [stored, radio] :
             {std::pair{int(OutsideLinks::Skip), "skipOutsideRadio"},
              std::pair{int(OutsideLinks::Check), "checkOutsideRadio"}, std::pair{9, "skipOutsideRadio"}}) {
            // 9 is no valid choice and lies above the known ones, so the nearest is Skip. The
            // resources check stays on in each pass because the OK above stored it.
            Store().Set(Settings::OutsideLinksChoice, stored);
            CSettingsPropSheet again(Store(), m_lists, *m_prompter);
            again.show();
            QVERIFY(Child<QRadioButton>(&again, radio)->isChecked());
            QVERIFY(Child<QCheckBox>(&again, "checkResourcesCheck")->isChecked());
        }
    }

    void politeCrawlingStartsOffAndIsStored()
    {
        auto* robots = Child<QCheckBox>(m_sheet.get(), "respectRobotsCheck");
        auto* retryAfter = Child<QCheckBox>(m_sheet.get(), "retryAfterCheck");
        auto* identify = Child<QCheckBox>(m_sheet.get(), "identifyCheck");
        QVERIFY(!robots->isChecked());
        QVERIFY(!retryAfter->isChecked());
        QVERIFY(!identify->isChecked());
        QCOMPARE(BoxText(Box("hostDelayEdit")), QStringLiteral("0"));
        QVERIFY(!Box("agentInfoEdit")->isEnabled());

        robots->click();
        identify->click();
        // The contact text can be typed only while the identify box is checked, so that click has
        // to come before the text is set.
        QVERIFY(Box("agentInfoEdit")->isEnabled());
        SetBoxText(Box("agentInfoEdit"), QStringLiteral("https://example.org/about-my-crawl"));
        // One above the limit of 60000. The refusal keeps everything else on the page, so after
        // the delay is corrected the second OK stores the earlier clicks as well.
        SetBoxText(Box("hostDelayEdit"), QStringLiteral("60001"));
        PressOK();
        QVERIFY(m_sheet->isVisible());
        QCOMPARE(QString::fromStdString(m_prompter->Questions().at(0).text),
                 QStringLiteral("Please enter an integer between 0 and 60000."));

        SetBoxText(Box("hostDelayEdit"), QStringLiteral("250"));
        PressOK();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(Stored(Settings::RespectRobots), 1);
        QCOMPARE(Stored(Settings::HostDelayMs), 250);
        // Not touched in this test but written as 0, since OK stores the whole page.
        QCOMPARE(Stored(Settings::HonourRetryAfter), 0);
        QCOMPARE(Stored(Settings::IdentifyAsBrenvale), 1);
        QCOMPARE(Store().Get(Settings::AgentInfo), std::string("https://example.org/about-my-crawl"));
    }

    void aFilterListThatCannotBeWrittenKeepsTheSheetOpen()
    {
        // Creates a folder at the path of the list file. Opening it for writing fails even for a
        // user whom file permissions would not stop.
        QVERIFY(QDir().mkpath(QString::fromStdString(m_lists.exclListPath)));
        ShowPage(1);
        Child<QPlainTextEdit>(m_sheet.get(), "excludeListEdit")->setPlainText(QStringLiteral("ads"));
        PressOK();
        QVERIFY(m_sheet->isVisible());
        // The typed list must still be in the box after the failure, so that it is not lost and OK
        // can be tried again.
        QCOMPARE(Child<QPlainTextEdit>(m_sheet.get(), "excludeListEdit")->toPlainText(), QStringLiteral("ads"));
        QVERIFY(m_prompter->Questions().back().text.starts_with("Cannot write the file"));
    }

    void cancelChangesNothing()
    {
        SetBoxText(Box("threadsEdit"), QStringLiteral("20"));
        // Leaving the first page checks its values but does not store them: 20 is valid, so the
        // page changes, and after Cancel the setting still reads as the sentinel.
        ShowPage(1);
        // Fills the boxes only. The list files are written by OK, so none exists after Cancel.
        Child<QPushButton>(m_sheet.get(), "addDefaultsButton")->click();
        Child<QPushButton>(m_sheet.get(), "cancelButton")->click();
        QCOMPARE(m_sheet->result(), int(QDialog::Rejected));
        QCOMPARE(Stored(Settings::NumThreads), -99);
        QVERIFY(!FileExists(m_lists.inclListPath));
    }

    void helpOpensTheUserGuide()
    {
        // Must exist before the click, as it collects the addresses the sheet asks to open.
        OpenedUrls opened;
        Child<QPushButton>(m_sheet.get(), "helpButton")->click();
        QCOMPARE(opened.urls, QList<QUrl>{UserGuideUrl()});
        // F1 is sent to the sheet itself, not to the button, and has to open a second address.
        QTest::keyClick(m_sheet.get(), Qt::Key_F1);
        QCOMPARE(opened.urls.size(), 2);
    }
};

QTEST_MAIN(SettingsSheetTest)
#include "SettingsSheetTest.moc"
