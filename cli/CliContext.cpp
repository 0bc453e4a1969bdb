/*
 * Gives the commands their shared handling of arguments, messages and output text. Errors go to
 * stderr and come back as exit codes, so a caller can print and return in one statement, while
 * results go to stdout.
 */
#include "cli/CliContext.h"

#include "platform/DisplayText.h"

#include <QCommandLineParser>
#include <cstdio>

int UsageError(const QString& message)
{
    std::fprintf(stderr, "brenvale-cli: %s\n", message.toUtf8().constData());
    return CliExit::Usage;
}

int Failure(const QString& message)
{
    std::fprintf(stderr, "brenvale-cli: %s\n", message.toUtf8().constData());
    return CliExit::Failure;
}

void PrintOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

std::optional<int> ParseCommandArguments(QCommandLineParser& parser, const QStringList& args)
{
    // Makes "-json" mean "--json" instead of the separate letters j, s, o and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    parser.addOption(help);
    // QCommandLineParser wants the program name first.
    QStringList full = args;
    full.prepend(QStringLiteral("brenvale-cli"));
    // parse reports an error to the caller, whereas process would end the program itself. It runs
    // before the help check, so an unknown option beside --help is still a usage error.
    if (!parser.parse(full))
        return UsageError(parser.errorText());
    if (parser.isSet(help)) {
        // Qt's usage line names the program by its full path; ours names the command.
        // The positional arguments after "[options]" stay.
        QString text = parser.helpText();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        const qsizetype options = text.indexOf(QLatin1String("[options]"));
        // In "Usage: /bin/x [options] URL..." everything before "[options]" is replaced; if the
        // first line lacks that word, the whole line is.
        const qsizetype keepFrom = options >= 0 && options < lineEnd ? options : lineEnd;
        text.replace(0, keepFrom,
                     QStringLiteral("Usage: brenvale-cli [--data-dir DIR] ") + args.value(0) + QLatin1Char(' '));
        PrintOut(text);
        return CliExit::Ok;
    }
    return std::nullopt;
}

QString CliField(const std::string& text)
{
    const QString decoded = DisplayText(text);
    QString field;
    field.reserve(decoded.size());
    // A line break "\r\n" becomes two spaces, and ESC, code 27, becomes \x1b.
    for (const QChar c : decoded) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            field += QLatin1Char(' ');
        else if (c.category() == QChar::Other_Control) // a page's title must not steer the terminal
            field += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            field += c;
    }
    return field;
}
