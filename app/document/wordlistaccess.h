// The user's word-and-clue list as the document sees it, and a plain one for runs without the
// main window.
#pragma once

#include <QString>
#include <QStringList>

/** The user's word-and-clue list as the document sees it (the main window's TCluesEdit). */
class TWordListAccess
{
public:
    virtual ~TWordListAccess() = default;
    /** Entries, the trailing empty entry included. */
    virtual int EntryCount() const = 0;
    virtual QString GetWord(int entry) const = 0;
    virtual QString GetClue(int entry) const = 0;
    virtual QString GetSlotLabel(int entry) const = 0;
    /** Adds an entry before the trailing empty entry. */
    virtual void AddEntry(const QString &text) = 0;
    /** Empties the list, leaving the one trailing empty entry. */
    virtual void Clear() = 0;
    virtual void MarkSaved() = 0;
    virtual bool IsSaved() const = 0;
    /** Reports every entry as changed to the change callbacks. */
    virtual void NotifyAllChanged() = 0;
    /** Brings the list's scroll bar up to date after entries were added. */
    virtual void UpdateScrollBar() {}
};

/** A word list without an editor (tools, benchmarks, headless runs): entries are "word<Tab>clue". */
class TPlainWordList : public TWordListAccess
{
public:
    int EntryCount() const override { return int(m_entries.size()) + 1; }
    QString GetWord(int entry) const override
    {
        return m_entries.value(entry).section(QLatin1Char('\t'), 0, 0);
    }
    QString GetClue(int entry) const override { return m_entries.value(entry).section(QLatin1Char('\t'), 1); }
    QString GetSlotLabel(int) const override { return QStringLiteral(" -  "); }
    void AddEntry(const QString &text) override { m_entries << text; }
    void Clear() override { m_entries.clear(); }
    void MarkSaved() override {}
    bool IsSaved() const override { return true; }
    void NotifyAllChanged() override {}

private:
    QStringList m_entries;
};
