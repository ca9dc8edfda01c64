#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One text command of the command line, as the command table holds it: what it is called,
// what it takes, how the help describes it, and the function that runs it. The command line
// parses, refuses what a command does not take and enters the library folder before the
// function runs, so a command only does its work.

struct CommandOption
{
    QString name;      // without the dashes
    QString valueName; // as the help shows the value ("N", "first|second"); empty for a switch
    QString description;
};

struct CommandWord
{
    QString name;        // as the help shows it: "DIR", "PHRASE"
    QString description; // as a message names what is missing: "the folder to write"
};

// What the command was given, checked against its entry.
struct CommandArguments
{
    QStringList words;               // after the command's name
    QHash<QString, QString> options; // those given: name to value, empty for a switch

    bool isSet(const QString &name) const { return options.contains(name); }
    QString value(const QString &name) const { return options.value(name); }
};

struct TextCommand
{
    QString name;
    QList<CommandOption> options; // its own; --library is there when readsLibrary is
    QList<CommandWord> words;     // exactly these follow the name
    QString help;                 // what it does, one sentence for the help
    bool readsLibrary = true;     // takes --library, the folder it then runs in
    bool drawsPictures = false;   // needs the GUI module's fonts, found without a display
    std::function<int(const CommandArguments &)> run;

    // Its own words for a mistake where the common ones would say less; empty for the common.
    QString tooManyWords;
    QString refusedOption; // %1 is the option's name
};
