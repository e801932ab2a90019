#pragma once
// The worked examples (workedexamples.h) as Qt Test sees them: their texts as QStringList
// and their sex as the text the sheet's selector shows.

#include "../support/workedexamples.h"

#include <QStringList>

namespace talviren::examples {

template <std::size_t N> QStringList texts(const std::array<const char*, N>& items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

inline QString sexText(const WorkedExample& e) {
    return QString::fromUtf8(e.sex.data(), static_cast<qsizetype>(e.sex.size()));
}

} // namespace talviren::examples
