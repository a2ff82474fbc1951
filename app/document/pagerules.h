// The page rules: which pages get the border, the title and the like, by their rule codes.
#pragma once

#include <QStringList>

struct TLayoutSettings;

/** The list texts of the page rule codes 0..8. */
extern const QStringList PageRuleTexts;

bool PageRuleMatches(int code, int page);
bool PageRuleA(int page); // the border
bool PageRuleB(int page); // the title
/** The rules with the grid page of these settings. */
bool PageRuleMatches(const TLayoutSettings &s, int code, int page);
bool PageRuleB(const TLayoutSettings &s, int page);
