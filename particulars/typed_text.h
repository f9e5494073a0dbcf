#pragma once

#include <QString>

/// A particular as it stands among the program's own words, on paper or on
/// the screen: as typed, unless it holds right-to-left letters or explicit
/// direction controls. Then it is wrapped in a first-strong isolate, every
/// isolate typed into it is closed at its end and a stray closer is dropped,
/// so that whatever it holds reads in its own direction inside its place and
/// the fixed text before and after it keeps its characters, order and
/// columns. Embeddings and overrides typed into it end with the isolate.
QString isolated(const QString &typed);

/// What the user typed, quoted in one of the program's sentences: isolated,
/// between straight quotation marks.
QString quoted(const QString &typed);
