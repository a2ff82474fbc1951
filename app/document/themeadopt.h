// Adopting the answer of the selected clue row as a theme word, and giving it up again: word
// list commands that take an undo snapshot first.
#pragma once

void AdoptThemeWord();
void UnadoptThemeWord();
