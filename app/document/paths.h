// The program's folders and files: where it finds what it ships and keeps its settings, file
// and web names, age stamps of files and the confirmed saving of a list.
#pragma once

#include <QString>
#include <QStringList>

/** The program folder, with a trailing "/": the folder of the files the program ships (the data
 *  folder ZEDAVIV, StockPat, SpellSup.txt, the samples). That is the program file's own folder
 *  when it holds ZEDAVIV (the build tree), else ../share/tarvel from it when that does (an
 *  installation), else the program file's folder. */
QString GetProgramFolder();
/** Every word list of the engine's dictionary is there (ZEDAVIV/E.Pnn or D.Pnn of each length,
 *  in the current folder, where the engine reads them). The engine reads a list as it first
 *  needs that length, and a list it cannot open gives an error box at every look-up. */
bool EngineDictionaryPresent();
/** Overrides the program folder (tests); empty goes back to the executable's folder. */
void SetProgramFolderForTesting(const QString &folder);
/** The folder standing for a Windows special folder: 5 documents, 26 application data
 *  (the user's configuration folder), 28 local application data (the user's data folder),
 *  35 common application data (the system-wide data folder); empty for any other number. */
QString GetSpecialFolderPath(int csidl);
QString GetMyDocumentsPath();
/** The documents folder when it exists, else the home folder; always an existing folder. */
QString GetDocumentsFolder();
QString GetCommonAppDataPath();
/** Local application data + "Halvard Inc/Tarvel", made when missing; empty when unknown. */
QString GetUserDataFolder();
QString GetCommonDataFolder(bool create);
QString GetIniFileName(bool create);
QString ReadDistributedVia();
QString FileAgeStamp(const QString &fileName);
QString FormatStampDate(int year, int month, int day);
QString FormatStampTime(int hour, int minute, int second);

/** Appends the folder separator "/" unless the text is empty or ends with one. */
QString AddBackslash(const QString &path);
bool IsHttpUrl(const QString &text);
QString UrlOrFileName(const QString &text);
/** Asks before replacing an existing file, then saves the list (Windows-1252, CR LF) safely:
 *  the old file stays as it was when the write fails. */
bool SaveListConfirmOverwrite(const QStringList &list, const QString &fileName, QString *error = nullptr);
