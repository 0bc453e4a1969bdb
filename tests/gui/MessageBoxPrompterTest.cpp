/*
 * Asks blocking questions and answers them from inside the box's own event loop. A test arms
 * AnswerNextBox before Ask, since Ask returns only once a button is pressed. The timer then copies
 * what the box shows into the members and clicks, and the test reads them afterwards.
 */
#include "platform/ui/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <thread>

// Real message boxes: their buttons, plain text, and questions asked from a crawl thread.
class MessageBoxPrompterTest : public QObject
{
    Q_OBJECT

    // Presses the button once the box is up, and remembers what the box showed.
    void AnswerNextBox(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, this, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // Either no modal widget is up yet or the active one is not a message box, so the
                // cast gave null. Arming the timer again tries once more on a later pass of the
                // event loop, and goes on until a box appears.
                AnswerNextBox(button);
                return;
            }
            // Copied before the click, because the click ends the box.
            m_shownText = box->text();
            m_textFormat = box->textFormat();
            m_buttons = box->standardButtons();
            m_parent = box->parentWidget();
            box->button(button)->click();
        });
    }

    QString m_shownText;
    Qt::TextFormat m_textFormat = Qt::AutoText;
    QMessageBox::StandardButtons m_buttons;
    QWidget* m_parent = nullptr;

private Q_SLOTS:
    void answersWithTheButtonPressed_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(PromptButtons::YesNoCancel) << int(QMessageBox::Yes) << int(PromptAnswer::Yes);
        QTest::newRow("no") << int(PromptButtons::YesNo) << int(QMessageBox::No) << int(PromptAnswer::No);
        QTest::newRow("cancel") << int(PromptButtons::YesNoCancel) << int(QMessageBox::Cancel)
                                << int(PromptAnswer::Cancel);
        QTest::newRow("retry") << int(PromptButtons::RetryCancel) << int(QMessageBox::Retry)
                               << int(PromptAnswer::Retry);
    }

    void answersWithTheButtonPressed()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        MessageBoxPrompter prompter;
        AnswerNextBox(QMessageBox::StandardButton(press));
        QCOMPARE(int(prompter.Ask("<b>Page title</b>", "Brenvale", PromptButtons(buttons), PromptIcon::Question)),
                 answer);
        QCOMPARE(m_shownText, QStringLiteral("<b>Page title</b>"));
        QCOMPARE(m_textFormat, Qt::PlainText);
    }

    // A question asked while a dialog is open sits over that dialog, where the user looks.
    void aQuestionFromAnOpenDialogSitsOverIt()
    {
        QWidget window;
        window.show();
        MessageBoxPrompter prompter(&window);
        QDialog dialog(&window);
        // exec blocks, so the question has to be asked from a timer that fires inside the dialog's
        // loop.
        QTimer::singleShot(0, &dialog, [&] {
            AnswerNextBox(QMessageBox::Ok);
            prompter.Ask("Cannot write the file", "Brenvale", PromptButtons::Ok, PromptIcon::Error);
            dialog.accept();
        });
        dialog.exec();
        // The prompter was given window, yet the box must belong to the dialog that was active.
        QCOMPARE(m_parent, &dialog);
    }

    void questionsFromAnotherThreadAreAskedOnTheUserInterfaceThread()
    {
        MessageBoxPrompter prompter;
        AnswerNextBox(QMessageBox::Yes);
        PromptAnswer answer = PromptAnswer::Cancel;
        bool answered = false;
        std::thread worker([&] {
            answer = prompter.Ask("You work offline. Do you want to connect?", "Brenvale", PromptButtons::YesNoCancel,
                                  PromptIcon::Question);
            answered = true;
        });
        // Keeps this thread's event loop running while the worker waits in Ask. Joining first
        // would deadlock: the box could not be shown or answered here.
        QTRY_VERIFY(answered);
        worker.join();
        QCOMPARE(answer, PromptAnswer::Yes);
        QCOMPARE(m_buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
};

QTEST_MAIN(MessageBoxPrompterTest)
#include "MessageBoxPrompterTest.moc"
