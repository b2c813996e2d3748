#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

#include "cli/CommandLine.h"

namespace {

const QString kProgram = QStringLiteral("brackenfell");

std::string Text(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

StartChoice Refusal(const QString& reason) {
    return {StartChoice::Kind::Refuse, Text(kProgram + ": " + reason + "\n") + TryHelpLine()};
}

// Qt's help names the program "<executable_name>" while no application object exists.
QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), kProgram);
    return text + QStringLiteral("\n") + QString::fromStdString(CommandsHelp()) +
           QStringLiteral(
               "\nQt's own -platform NAME, -style NAME and -display NAME options are passed "
               "on to Qt.\n"
               "\nEnvironment:\n"
               "  BRACKENFELL_THREADS  Number of threads that read folders ahead of the "
               "scan:\n"
               "                       one per core (up to a few) when unset, 0 for none, at "
               "most\n"
               "                       256; any other text is said and the default taken. "
               "The\n"
               "                       results are the same at any number.\n");
}

}  // namespace

StartChoice ChooseStart(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are words after one dash (-platform), so ours are read the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Shows how the space of a drive is used. Without arguments it opens its "
                       "window:\npick a drive and a folder and press Start."));
    const QCommandLineOption help({"h", "help"}, "Shows this help and exits.");
    const QCommandLineOption version({"v", "version"}, "Shows the version and exits.");
    parser.addOption(help);
    parser.addOption(version);
    for (const char* qtOption : {"platform", "style", "display"}) {
        QCommandLineOption passed(QString::fromLatin1(qtOption), QString(), "name");
        passed.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(passed);
    }

    if (!parser.parse(arguments)) return Refusal(parser.errorText());
    // --help and --version take no other argument but Qt's own options.
    const QStringList given = parser.optionNames();
    const auto ours = std::count_if(given.begin(), given.end(), [](const QString& name) {
        return name != "platform" && name != "style" && name != "display";
    });
    if ((parser.isSet(help) || parser.isSet(version)) &&
        (ours > 1 || !parser.positionalArguments().isEmpty())) {
        const QString option = parser.isSet(help) ? "--help" : "--version";
        return Refusal("option '" + option + "' takes no other arguments");
    }
    if (parser.isSet(help)) return {StartChoice::Kind::Print, Text(HelpText(parser))};
    if (parser.isSet(version)) {
        return {StartChoice::Kind::Print,
                Text(kProgram + " " + QCoreApplication::applicationVersion() + "\n")};
    }
    // A first argument that is not an option names a command; the window takes none.
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) return Refusal("unknown command '" + positional.first() + "'");
    return {};
}
