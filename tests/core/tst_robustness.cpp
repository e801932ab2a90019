// No input makes the core crash, hang or step outside its data: arbitrary bytes into the
// date reader, the extremes of a 32-bit int into the formulas and the derivation, and any
// double into the number and percent texts, whose structure is checked. Random inputs with
// fixed seeds and bounded counts.

#include "core/birthdate.h"
#include "core/composition.h"
#include "core/numbertext.h"

#include <QtTest>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace talviren;

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr bool kX87 = std::numeric_limits<long double>::digits == 64;

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

QByteArray printable(std::string_view s) {
    const QByteArray raw(s.data(), static_cast<qsizetype>(qMin<std::size_t>(s.size(), 80)));
    return raw.toPercentEncoding(" /-.,:+");
}

int daysIn(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// The kinds of text thrown at the date reader.
enum class Noise {
    RandomBytes,    // any byte value
    InvalidUtf8,    // stray continuation bytes, truncated and overlong sequences
    DateLike,       // digits, blanks and separators in date-like runs
    Long,           // 100,000 characters of date-like noise
    OnlyBlanks,     // blanks alone, up to 100,000
    OnlySeparators, // separators alone, up to 100,000
    LongDigitRuns,  // digit runs of up to 100,000 digits in the three places
    Plausible,      // three numbers near the valid ranges, blanks, a tail now and then
};

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t next() { return rng_(); }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

    std::string text(Noise noise, std::string_view sep) {
        std::string s;
        switch (noise) {
        case Noise::RandomBytes:
            for (std::size_t n = below(40); n > 0; --n)
                s += static_cast<char>(rng_());
            break;
        case Noise::InvalidUtf8: {
            static constexpr std::string_view kPieces[] = {
                "\x80",     "\xBF", "\xC2", "\xE5\xB9",     "\xF0\x9F\x98",
                "\xC0\xAF", "\xFF", "\xFE", "\xED\xA0\x80", "0",
                "3",        "/",    " ",    "\xC2\xB7"};
            for (std::size_t n = below(30); n > 0; --n)
                s += kPieces[below(std::size(kPieces))];
            break;
        }
        case Noise::DateLike:
            dateLike(s, sep, below(40));
            break;
        case Noise::Long:
            dateLike(s, sep, 100'000);
            s.resize(100'000);
            break;
        case Noise::OnlyBlanks:
            s.assign(rng_() % 2 ? 100'000 : below(20), ' ');
            break;
        case Noise::OnlySeparators:
            for (std::size_t n = rng_() % 2 ? 100'000 : below(20); n > 0; --n)
                s += sep;
            break;
        case Noise::Plausible:
            plausible(s, sep);
            break;
        case Noise::LongDigitRuns:
            for (int part = 0; part < 3; ++part) {
                if (part > 0)
                    s += sep;
                const std::size_t digits = rng_() % 3 == 0 ? 100'000 : 1 + below(6);
                const char fill = rng_() % 2 ? '0' : static_cast<char>('0' + below(10));
                s.append(digits - 1, fill);
                s += static_cast<char>('1' + below(9));
            }
            break;
        }
        return s;
    }

private:
    void number(std::string& s, std::uint64_t value) {
        s.append(below(4), ' ');
        s.append(rng_() % 5 == 0 ? below(3) : 0, '0');
        s += std::to_string(value);
    }

    void plausible(std::string& s, std::string_view sep) {
        number(s, below(33));
        s.append(below(2), ' ');
        s += sep;
        number(s, below(14));
        s.append(below(2), ' ');
        s += sep;
        number(s, rng_() % 3 == 0 ? below(100) : below(10'001));
        switch (below(6)) {
        case 0:
            s += sep;
            break;
        case 1:
            s.append(1 + below(3), ' ');
            break;
        case 2:
            s += static_cast<char>(rng_());
            break;
        default:
            break;
        }
    }

    void dateLike(std::string& s, std::string_view sep, std::size_t pieces) {
        static constexpr std::string_view kPieces[] = {"0",  "1",    "2", "3",  "9", "12", "31",
                                                       "29", "1963", " ", "  ", "x", "-",  "/"};
        while (s.size() < pieces) {
            if (rng_() % 4 == 0)
                s += sep;
            else
                s += kPieces[below(std::size(kPieces))];
            if (pieces < 100 && s.size() >= pieces)
                break;
        }
    }

    std::mt19937_64 rng_;
};

// A double from any bit pattern: NaNs, infinities, subnormals and huge values included.
double anyBits(Generator& gen) {
    return std::bit_cast<double>(gen.next());
}

// A double near a power of ten, where the number text changes notation or length.
double nearPowerOfTen(Generator& gen) {
    const int k = static_cast<int>(gen.below(631)) - 323;
    // Read from its text, correctly rounded everywhere: std::pow misses by some units in
    // the last place where the C library's is less exact (mingw-w64's), and the values
    // must be the same on every platform.
    double d = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    for (int steps = static_cast<int>(gen.below(7)) - 3; steps != 0; steps += steps > 0 ? -1 : 1)
        d = std::nextafter(d, steps > 0 ? HUGE_VAL : 0.0);
    return gen.next() % 2 ? -d : d;
}

// The digits and form of a number text, or an empty optional when it has another form.
struct Parsed {
    bool negative = false;
    bool scientific = false;
    int significant = 0; // digits from the first non-zero one
    double value = 0;
};

std::optional<Parsed> parseNumberText(std::string_view text, std::string_view sep) {
    Parsed p;
    std::size_t i = 0;
    auto digit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    if (i < text.size() && text[i] == '-')
        p.negative = true, ++i;
    std::string plain = p.negative ? "-" : "";
    const std::size_t whole = i;
    while (digit(i))
        plain += text[i++];
    const std::size_t wholeDigits = i - whole;
    if (wholeDigits == 0)
        return std::nullopt;
    if (wholeDigits > 1 && text[whole] == '0')
        return std::nullopt; // no leading zeros
    bool fraction = false;
    if (text.substr(i, sep.size()) == sep) {
        i += sep.size();
        plain += '.';
        const std::size_t start = i;
        while (digit(i))
            plain += text[i++];
        if (i == start || text[i - 1] == '0')
            return std::nullopt; // separator without digits, or a trailing zero
        fraction = true;
    }
    if (i < text.size() && text[i] == 'E') {
        p.scientific = true;
        plain += text[i++];
        if (i < text.size() && text[i] == '-')
            plain += text[i++];
        const std::size_t start = i;
        while (digit(i))
            plain += text[i++];
        if (i == start || (i - start > 1 && text[start] == '0'))
            return std::nullopt;
        if (wholeDigits != 1 || text[whole] == '0')
            return std::nullopt; // scientific: one non-zero digit before the separator
    }
    if (i != text.size())
        return std::nullopt;
    bool seenNonZero = false;
    for (char ch : plain) {
        if (ch == 'E')
            break;
        if (ch >= '1' && ch <= '9')
            seenNonZero = true;
        if (seenNonZero && ch >= '0' && ch <= '9')
            ++p.significant;
    }
    if (!fraction && !p.scientific) {
        // a whole number: trailing zeros are places, not significant digits
        for (auto it = plain.rbegin(); it != plain.rend() && *it == '0' && p.significant > 1; ++it)
            --p.significant;
    }
    p.value = std::strtod(plain.c_str(), nullptr);
    return p;
}

} // namespace

class TestRobustness : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readDateOnNoise_data();
    void readDateOnNoise();
    void readDateAcceptedTextsRoundTrip();
    void formulasAtIntExtremes();
    void derivationOnAnyWater_data();
    void derivationOnAnyWater();
    void numberTextStructure_data();
    void numberTextStructure();
    void percentTextStructure_data();
    void percentTextStructure();
    void markPercentOnAnyValues();
    void parseIntegerOnNoise();
};

void TestRobustness::readDateOnNoise_data() {
    QTest::addColumn<int>("noise");
    QTest::addColumn<int>("count");
    QTest::newRow("random bytes") << int(Noise::RandomBytes) << 20'000;
    QTest::newRow("invalid UTF-8") << int(Noise::InvalidUtf8) << 20'000;
    QTest::newRow("date-like") << int(Noise::DateLike) << 40'000;
    QTest::newRow("plausible dates") << int(Noise::Plausible) << 40'000;
    QTest::newRow("100,000 characters") << int(Noise::Long) << 60;
    QTest::newRow("only blanks") << int(Noise::OnlyBlanks) << 200;
    QTest::newRow("only separators") << int(Noise::OnlySeparators) << 200;
    QTest::newRow("very long digit runs") << int(Noise::LongDigitRuns) << 200;
}

// Whatever the text, pattern, separator and current year, the reader answers with nothing
// or with a valid date.
void TestRobustness::readDateOnNoise() {
    QFETCH(int, noise);
    QFETCH(int, count);
    static constexpr std::string_view kPatterns[] = {"dd/MM/yyyy", "M/d/yyyy", "yyyy-MM-dd", "",
                                                     "\xC2\xB7\xFF"};
    static constexpr std::string_view kSeparators[] = {"/", "-", ".", "\xC2\xB7", "", " ", "//"};
    static constexpr int kYears[] = {2025, 2000, 1, 0, -1, 9999, kMin, kMax};
    Generator gen(0xDA7E0000u + static_cast<unsigned>(noise));
    int accepted = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view sep = kSeparators[gen.below(std::size(kSeparators))];
        const std::string text = gen.text(Noise(noise), sep);
        const std::string_view pattern = kPatterns[gen.below(std::size(kPatterns))];
        const int year = kYears[gen.below(std::size(kYears))];
        const auto date = readDate(text, pattern, sep, year);
        if (!date)
            continue;
        ++accepted;
        const bool valid = date->year >= 1 && date->year <= 9999 && date->month >= 1 &&
                           date->month <= 12 && date->day >= 1 &&
                           date->day <= daysIn(date->year, date->month);
        QVERIFY2(valid, printable(text).constData());
    }
    // Date-like noise must also reach the accepting path now and then.
    if (Noise(noise) == Noise::Plausible || Noise(noise) == Noise::LongDigitRuns)
        QVERIFY(accepted > 0);
}

// An accepted text, written again in the canonical form of its pattern, reads the same
// date back.
void TestRobustness::readDateAcceptedTextsRoundTrip() {
    Generator gen(631);
    int checked = 0;
    for (int i = 0; i < 100'000; ++i) {
        const std::string text = gen.text(Noise::Plausible, "/");
        const auto date = readDate(text, "dd/MM/yyyy", "/", 2025);
        if (!date)
            continue;
        ++checked;
        char canonical[32];
        std::snprintf(canonical, sizeof canonical, "%02d/%02d/%04d", date->day, date->month,
                      date->year);
        const auto again = readDate(canonical, "dd/MM/yyyy", "/", 2025);
        QVERIFY2(again && *again == *date, printable(text).constData());
        std::snprintf(canonical, sizeof canonical, "%04d-%d-%d", date->year, date->month,
                      date->day);
        QVERIFY(readDate(canonical, "yyyy-MM-dd", "-", 2025) == date);
    }
    QVERIFY(checked > 10'000);
}

// Every combination of the int extremes for weight, height and age, and random ints: the
// waters are finite and, where long double has a 64-bit significand, exactly the rounded
// results of the same steps.
void TestRobustness::formulasAtIntExtremes() {
    static constexpr int kEdges[] = {kMin, kMin + 1, -1, 0, 1, 200, kMax - 1, kMax};
    Generator gen(2147483647);
    auto check = [](int W, int H, int A) {
        for (bool male : {true, false}) {
            const std::string_view sex = male ? kMale : kFemale;
            const double hume = humeWater(sex, W, H);
            const double watson = watsonWater(sex, W, H, A);
            if (!std::isfinite(hume) || !std::isfinite(watson))
                return false;
            if constexpr (kX87) {
                const long double w = W, h = H, a = A;
                const long double humeL = male ? ((w * 0.296785L) - 14.012934L) + (h * 0.194786L)
                                               : ((w * 0.183809L) - 35.270121L) + (h * 0.34454L);
                const long double watsonL =
                    male ? (((w * 0.3362L) + 2.447L) + (h * 0.1074L)) - (a * 0.09516L)
                         : ((w * 0.2466L) - 2.097L) + (h * 0.1069L);
                if (!sameBits(hume, static_cast<double>(humeL)) ||
                    !sameBits(watson, static_cast<double>(watsonL)))
                    return false;
            } else {
                const double scale = 0.4 * (std::fabs(double(W)) + std::fabs(double(H)) +
                                            std::fabs(double(A)) * (male ? 0.1 : 0.0) + 40);
                const double humeD = male ? (W * 0.296785 - 14.012934) + H * 0.194786
                                          : (W * 0.183809 - 35.270121) + H * 0.34454;
                if (std::fabs(hume - humeD) > 1e-15 * scale)
                    return false;
            }
            const CompositionResult r = compositionFromWater(watson, W);
            if (!std::isfinite(r.leanMass) || !std::isfinite(r.fatMass) ||
                !std::isfinite(r.dryLeanMass))
                return false;
        }
        return true;
    };
    for (int W : kEdges)
        for (int H : kEdges)
            for (int A : kEdges)
                QVERIFY2(check(W, H, A),
                         qPrintable(QStringLiteral("W=%1 H=%2 A=%3").arg(W).arg(H).arg(A)));
    for (int i = 0; i < 20'000; ++i) {
        const int W = static_cast<int>(static_cast<std::uint32_t>(gen.next()));
        const int H = static_cast<int>(static_cast<std::uint32_t>(gen.next()));
        const int A = static_cast<int>(static_cast<std::uint32_t>(gen.next()));
        QVERIFY2(check(W, H, A), qPrintable(QStringLiteral("W=%1 H=%2 A=%3").arg(W).arg(H).arg(A)));
    }
}

void TestRobustness::derivationOnAnyWater_data() {
    QTest::addColumn<bool>("bitPatterns");
    QTest::newRow("any bit pattern") << true;
    QTest::newRow("near powers of ten") << false;
}

// Any finite water gives members that are finite or infinite, never NaN, and (with a
// 64-bit long double) exactly the rounded steps; a non-finite water passes through.
void TestRobustness::derivationOnAnyWater() {
    QFETCH(bool, bitPatterns);
    static constexpr int kWeights[] = {kMin, -1, 0, 1, 70, kMax};
    Generator gen(bitPatterns ? 73 : 74);
    for (int i = 0; i < 30'000; ++i) {
        const double water = bitPatterns ? anyBits(gen) : nearPowerOfTen(gen);
        const int W = i % 2 ? kWeights[gen.below(std::size(kWeights))]
                            : static_cast<int>(static_cast<std::uint32_t>(gen.next()));
        const CompositionResult r = compositionFromWater(water, W);
        QVERIFY(sameBits(r.totalWater, water));
        if (!std::isfinite(water))
            continue;
        QVERIFY2(!std::isnan(r.leanMass) && !std::isnan(r.fatMass) && !std::isnan(r.dryLeanMass),
                 qPrintable(QString::number(water, 'g', 17)));
        if constexpr (kX87) {
            const double lean = static_cast<double>(static_cast<long double>(water) / 0.73L);
            QVERIFY(sameBits(r.leanMass, lean));
            QVERIFY(sameBits(r.fatMass, static_cast<double>(static_cast<long double>(W) - lean)));
            QVERIFY(sameBits(r.dryLeanMass,
                             static_cast<double>(static_cast<long double>(lean) - water)));
        }
    }
}

void TestRobustness::numberTextStructure_data() {
    QTest::addColumn<int>("source"); // 0 bit patterns, 1 near powers of ten, 2 sheet-sized
    QTest::addColumn<QByteArray>("separator");
    QTest::newRow("any bit pattern, comma") << 0 << QByteArray(",");
    QTest::newRow("near powers of ten, comma") << 1 << QByteArray(",");
    QTest::newRow("sheet-sized, comma") << 2 << QByteArray(",");
    QTest::newRow("any bit pattern, point") << 0 << QByteArray(".");
    QTest::newRow("near powers of ten, two-byte separator") << 1 << QByteArray("\xD9\xAB");
}

// The text has one of the two forms, at most 15 significant digits, no thousands
// separator, the right notation for its magnitude, and reads back within half a unit of
// its 15th digit.
void TestRobustness::numberTextStructure() {
    QFETCH(int, source);
    QFETCH(QByteArray, separator);
    const std::string_view sep(separator.constData(), static_cast<std::size_t>(separator.size()));
    Generator gen(1000 + static_cast<unsigned>(source) * 17 +
                  static_cast<unsigned>(separator.size()));
    for (int i = 0; i < 50'000; ++i) {
        double x = 0;
        switch (source) {
        case 0:
            x = anyBits(gen);
            break;
        case 1:
            x = nearPowerOfTen(gen);
            break;
        default:
            x = (static_cast<double>(gen.next() % 2'000'000'000) - 1e9) / 1e7;
            break;
        }
        const std::string text = numberText(x, sep);
        if (std::isnan(x)) {
            QCOMPARE(text, std::string("NAN"));
            continue;
        }
        if (std::isinf(x)) {
            QCOMPARE(text, std::string(x < 0 ? "-INF" : "INF"));
            continue;
        }
        const auto p = parseNumberText(text, sep);
        QVERIFY2(p, text.c_str());
        QVERIFY2(p->significant <= 15, text.c_str());
        if (x == 0) {
            QCOMPARE(text, std::string("0"));
            continue;
        }
        QCOMPARE(p->negative, x < 0);
        const double r = std::fabs(p->value);
        QVERIFY2(std::fabs(std::fabs(x) - r) <= 5.01e-15 * r, text.c_str());
        QVERIFY2(p->scientific == !(r >= 1e-4 && r < 1e15), text.c_str());
    }
}

void TestRobustness::percentTextStructure_data() {
    QTest::addColumn<int>("source"); // 0 bit patterns, 1 [0, 100], 2 near half hundredths
    QTest::newRow("any bit pattern") << 0;
    QTest::newRow("0 to 100") << 1;
    QTest::newRow("next to a third decimal of 5") << 2;
}

// Digits, at most two decimals without a trailing zero, " %"; within half a hundredth.
void TestRobustness::percentTextStructure() {
    QFETCH(int, source);
    Generator gen(5000 + static_cast<unsigned>(source));
    for (int i = 0; i < 50'000; ++i) {
        double p = 0;
        switch (source) {
        case 0:
            p = anyBits(gen);
            break;
        case 1:
            p = static_cast<double>(gen.next() >> 11) * 0x1p-53 * 100;
            break;
        default: {
            p = static_cast<double>(2 * gen.below(10'000) + 1) / 200;
            for (int steps = static_cast<int>(gen.below(5)) - 2; steps != 0;
                 steps += steps > 0 ? -1 : 1)
                p = std::nextafter(p, steps > 0 ? HUGE_VAL : 0.0);
            break;
        }
        }
        const std::string text = percentText(p, ",");
        if (!std::isfinite(p)) {
            QCOMPARE(text, std::isnan(p) ? std::string("NAN %")
                                         : std::string(p < 0 ? "-INF %" : "INF %"));
            continue;
        }
        QVERIFY2(text.size() > 2 && text.ends_with(" %"), text.c_str());
        const std::string body = text.substr(0, text.size() - 2);
        const auto parsed = parseNumberText(body, ",");
        QVERIFY2(parsed && !parsed->scientific, text.c_str());
        const std::size_t comma = body.find(',');
        QVERIFY2(comma == std::string::npos || body.size() - comma - 1 <= 2, text.c_str());
        // Reading the text back costs up to half a unit in the last place of p itself.
        const double ulp = std::fabs(std::nextafter(p, HUGE_VAL) - p);
        QVERIFY2(std::fabs(parsed->value - p) <= 0.005 * (1 + 1e-12) + std::fabs(p) * 6e-18 + ulp,
                 text.c_str());
        if (p >= 0 && p <= 100)
            QVERIFY2(parsed->value >= 0 && parsed->value <= 100, text.c_str());
    }
}

// Shares lie between 0 and 100 and, for one series, add up to 100; three zeros give 100.
void TestRobustness::markPercentOnAnyValues() {
    Generator gen(100);
    for (int i = 0; i < 50'000; ++i) {
        std::array<double, 3> v{};
        for (double& x : v) {
            switch (gen.below(4)) {
            case 0:
                x = anyBits(gen);
                break;
            case 1:
                x = nearPowerOfTen(gen);
                break;
            case 2:
                x = gen.next() % 2 ? 0.0 : -0.0;
                break;
            default:
                x = (static_cast<double>(gen.next() % 400'000) - 200'000) / 1000;
                break;
            }
        }
        const double T = std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]);
        double sum = 0;
        for (double x : v) {
            const double p = markPercent(x, v[0], v[1], v[2]);
            (void)percentText(p, ",");
            if (!std::isfinite(T))
                continue;
            if (T == 0) {
                QCOMPARE(p, 100.0);
                continue;
            }
            QVERIFY2(p >= 0 && p <= 100, qPrintable(QString::number(p, 'g', 17)));
            sum += p;
        }
        if (std::isfinite(T) && T != 0)
            QVERIFY2(std::fabs(sum - 100) <= 1e-12, qPrintable(QString::number(sum, 'g', 17)));
    }
}

// The whole-number reader against a reference built on std::from_chars.
void TestRobustness::parseIntegerOnNoise() {
    auto reference = [](std::string_view s) -> std::optional<int> {
        std::size_t i = s.find_first_not_of(' ');
        if (i == std::string_view::npos)
            return std::nullopt;
        if (s[i] == '+') {
            ++i;
            if (i == s.size() || s[i] < '0' || s[i] > '9')
                return std::nullopt;
        }
        long long value = 0;
        const char* first = s.data() + i;
        const char* last = s.data() + s.size();
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || end != last || value < kMin || value > kMax)
            return std::nullopt;
        return static_cast<int>(value);
    };
    static constexpr char kAlphabet[] = " +-0123456789a\t";
    Generator gen(32);
    for (int i = 0; i < 100'000; ++i) {
        std::string s;
        if (i % 2) {
            for (std::size_t n = gen.below(14); n > 0; --n)
                s += kAlphabet[gen.below(sizeof kAlphabet - 1)];
        } else {
            const auto n = static_cast<std::int64_t>(gen.next() % (std::uint64_t{1} << 34)) -
                           (std::int64_t{1} << 33);
            s.assign(gen.below(3), ' ');
            if (n >= 0 && gen.next() % 2)
                s += '+';
            s += std::to_string(n);
        }
        QVERIFY2(parseInteger(s) == reference(s), s.c_str());
    }
}

QTEST_APPLESS_MAIN(TestRobustness)
#include "tst_robustness.moc"
