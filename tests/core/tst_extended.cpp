// Extended against the x87 80-bit long double, where the compiler has one: the same
// 64-bit significand, so every product, sum, difference and quotient, every conversion in
// and every rounding to double must agree bit for bit. Random operands with a fixed seed;
// then the formulas, the derivation and the marks over the whole range of the sheet. A few
// fixed cases, with their expected values written out, run on every machine.

#include "core/composition.h"
#include "core/extended.h"
#include "core/numbertext.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace talviren;

namespace {

constexpr bool kX87 = std::numeric_limits<long double>::digits == 64;
constexpr int kCases = 40'000; // per table row

#define REQUIRE_X87()                                                                              \
    do {                                                                                           \
        if (!kX87)                                                                                 \
            QSKIP("long double has no 64-bit significand with this compiler and CPU: nothing "     \
                  "to compare Extended with (Extended itself needs no long double)");              \
    } while (false)

// m x 2^(exponent - 63): a value with the 64-bit significand m (top bit set) whose binary
// exponent is `exponent`, built exactly from two doubles.
Extended fromSignificand(std::uint64_t m, int exponent) {
    const double hi = std::ldexp(static_cast<double>(m & ~std::uint64_t{0x7FF}), exponent - 63);
    const double lo = std::ldexp(static_cast<double>(m & 0x7FF), exponent - 63);
    return Extended(hi) + Extended(lo);
}

// An operand held both ways, with the same value.
struct Pair {
    Extended e;
    long double l = 0;
};

QByteArray hex(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", value);
    return buffer;
}

QByteArray hex(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

// True when e holds exactly the value l; checked both through the exact conversion from
// long double and through the conversion back.
bool same(const Extended& e, long double l) {
    if (std::isnan(l))
        return boost::multiprecision::isnan(e.backend());
    return e.backend() == Extended::Backend(l) && e.backend().convert_to<long double>() == l;
}

class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    int anyInt() {
        switch (rng_() % 8) {
        case 0:
            return std::numeric_limits<int>::min();
        case 1:
            return std::numeric_limits<int>::max();
        case 2:
            return static_cast<int>(rng_() % 401) - 200; // sheet-sized
        default:
            return static_cast<int>(static_cast<std::uint32_t>(rng_()));
        }
    }

    // A double with a random 53-bit significand and a binary exponent in [-range, range].
    double anyDouble(int range) {
        const std::uint64_t m = (rng_() >> 11) | (std::uint64_t{1} << 52);
        const int exponent = static_cast<int>(rng_() % (2 * range + 1)) - range;
        const double d = std::ldexp(static_cast<double>(m), exponent - 52);
        return rng_() % 2 ? -d : d;
    }

    // A value with a full 64-bit significand, built exactly from two doubles.
    Pair full(int range) { return fullAt(static_cast<int>(rng_() % (2 * range + 1)) - range); }

    Pair fullAt(int exponent) {
        const std::uint64_t m = rng_() | (std::uint64_t{1} << 63);
        return fromSignificand(m, exponent, rng_() % 2);
    }

    // A double of at most `bits` significant bits: products of two such land on ties.
    Pair shortSignificand(int bits) {
        const std::uint64_t m = (rng_() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
        const int exponent = static_cast<int>(rng_() % 41) - 20;
        double d = std::ldexp(static_cast<double>(m), exponent);
        if (rng_() % 2)
            d = -d;
        return {Extended(d), static_cast<long double>(d)};
    }

    // A significand whose low 11 bits sit at, or one next to, the halfway point of a
    // double: the cases where rounding to double decides between two neighbours.
    Pair nearTie(int range) {
        static constexpr std::uint64_t kLow[] = {0x400, 0x3FF, 0x401, 0x000, 0x7FF};
        const std::uint64_t m =
            ((rng_() | (std::uint64_t{1} << 63)) & ~std::uint64_t{0x7FF}) | kLow[rng_() % 5];
        const int exponent = static_cast<int>(rng_() % (2 * range + 1)) - range;
        return fromSignificand(m, exponent, rng_() % 2);
    }

    // Binary exponents up to +-1000 come straight from doubles; wider ones from the
    // product of two such operands, itself checked before it is used.
    Pair any(int range) {
        if (range > 1000) {
            const Pair a = any(1000), b = any(1000);
            Pair p{a.e * b.e, a.l * b.l};
            if (!same(p.e, p.l))
                ++wideMismatches_;
            return p;
        }
        switch (rng_() % 4) {
        case 0: {
            const int i = anyInt();
            return {Extended(i), static_cast<long double>(i)};
        }
        case 1: {
            const double d = anyDouble(range);
            return {Extended(d), static_cast<long double>(d)};
        }
        default:
            return full(range);
        }
    }

    // A decimal literal of 1 to 20 significant digits with a decimal exponent.
    std::string decimalLiteral() {
        std::string s = rng_() % 4 ? "0." : "";
        const int digits = 1 + static_cast<int>(rng_() % 20);
        for (int i = 0; i < digits; ++i)
            s += static_cast<char>('0' + rng_() % 10);
        if (s == "0." || s.find_first_not_of("0.") == std::string::npos)
            s += '7';
        if (rng_() % 2)
            s += "e" + std::to_string(static_cast<int>(rng_() % 61) - 30);
        return s;
    }

    std::uint64_t next() { return rng_(); }
    int wideMismatches() const { return wideMismatches_; }

private:
    static Pair fromSignificand(std::uint64_t m, int exponent, bool negative) {
        const Extended e = ::fromSignificand(m, exponent);
        const long double l = std::ldexp(static_cast<long double>(m), exponent - 63);
        return negative ? Pair{Extended(0) - e, -l} : Pair{e, l};
    }

    std::mt19937_64 rng_;
    int wideMismatches_ = 0;
};

long double apply(char op, long double a, long double b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

Extended apply(char op, const Extended& a, const Extended& b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

// The formulas written again in long double, with the L literals, in the same order.
long double humeL(bool male, int W, int H) {
    const long double w = W, h = H;
    return male ? ((w * 0.296785L) - 14.012934L) + (h * 0.194786L)
                : ((w * 0.183809L) - 35.270121L) + (h * 0.34454L);
}

long double watsonL(bool male, int W, int H, int A) {
    const long double w = W, h = H, a = A;
    return male ? (((w * 0.3362L) + 2.447L) + (h * 0.1074L)) - (a * 0.09516L)
                : ((w * 0.2466L) - 2.097L) + (h * 0.1069L);
}

CompositionResult compositionL(double water, int W) {
    CompositionResult r;
    r.totalWater = water;
    r.leanMass = static_cast<double>(static_cast<long double>(water) / 0.73L);
    r.fatMass = static_cast<double>(static_cast<long double>(W) - r.leanMass);
    r.dryLeanMass = static_cast<double>(static_cast<long double>(r.leanMass) - r.totalWater);
    return r;
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

class TestExtended : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void farApartOperands_data();
    void farApartOperands();
    void arithmetic_data();
    void arithmetic();
    void chains();
    void conversionsIn();
    void roundingToDouble_data();
    void roundingToDouble();
    void formulaConstants_data();
    void formulaConstants();
    void randomLiterals();
    void formulasOverTheSheet();
    void derivationAndMarks();
};

// Sums of opposite signs whose binary exponents differ by about the significand's length:
// the smaller operand only decides the rounding. Expected values are written out, so these
// run everywhere. a = m x 2^(e - 63) with a 64-bit significand m, b likewise.
void TestExtended::farApartOperands_data() {
    QTest::addColumn<quint64>("ma");
    QTest::addColumn<int>("ea");
    QTest::addColumn<quint64>("mb");
    QTest::addColumn<int>("eb");
    QTest::addColumn<quint64>("mExpected"); // result's significand and exponent; sign of a
    QTest::addColumn<int>("eExpected");

    // Gap 65, odd significand: b is below half an ulp of a, the sum is a.
    QTest::newRow("gap 65, odd significand")
        << Q_UINT64_C(0xdf41888191f92e25) << 36 << Q_UINT64_C(0xaac8c1070d15fccc) << -29
        << Q_UINT64_C(0xdf41888191f92e25) << 36;
    QTest::newRow("gap 65, odd significand, b a power of two")
        << Q_UINT64_C(0xdf41888191f92e25) << 36 << Q_UINT64_C(0x8000000000000000) << -29
        << Q_UINT64_C(0xdf41888191f92e25) << 36;
    QTest::newRow("gap 65, even significand")
        << Q_UINT64_C(0xdf41888191f92e24) << 36 << Q_UINT64_C(0xaac8c1070d15fccc) << -29
        << Q_UINT64_C(0xdf41888191f92e24) << 36;
    // a a power of two: below it the spacing halves, and b (more than half of that
    // spacing) takes the sum one step down, to all ones.
    QTest::newRow("gap 65, a a power of two")
        << Q_UINT64_C(0x8000000000000000) << 36 << Q_UINT64_C(0xaac8c1070d15fccc) << -29
        << Q_UINT64_C(0xffffffffffffffff) << 35;
    QTest::newRow("gap 64, odd significand, b above half an ulp")
        << Q_UINT64_C(0xdf41888191f92e25) << 36 << Q_UINT64_C(0xaac8c1070d15fccc) << -28
        << Q_UINT64_C(0xdf41888191f92e24) << 36;
    QTest::newRow("gap 66, odd significand")
        << Q_UINT64_C(0xdf41888191f92e25) << 36 << Q_UINT64_C(0xaac8c1070d15fccc) << -30
        << Q_UINT64_C(0xdf41888191f92e25) << 36;
}

void TestExtended::farApartOperands() {
    QFETCH(quint64, ma);
    QFETCH(int, ea);
    QFETCH(quint64, mb);
    QFETCH(int, eb);
    QFETCH(quint64, mExpected);
    QFETCH(int, eExpected);

    const Extended a = fromSignificand(ma, ea), b = fromSignificand(mb, eb);
    const Extended expected = fromSignificand(mExpected, eExpected);
    const Extended minusA = Extended(0) - a, minusB = Extended(0) - b;
    const Extended minusExpected = Extended(0) - expected;
    QVERIFY(a - b == expected);
    QVERIFY(a + minusB == expected);
    QVERIFY(minusB + a == expected);
    QVERIFY(minusA + b == minusExpected);
    QVERIFY(b + minusA == minusExpected);
    QVERIFY(minusA - minusB == minusExpected);
    QVERIFY(Extended(0) - (b - a) == expected);
}

enum class Shape { Any, ExponentGap, ShortSignificands };

void TestExtended::arithmetic_data() {
    QTest::addColumn<char>("op");
    QTest::addColumn<int>("range"); // binary exponents of the operands
    QTest::addColumn<int>("shape");
    const int any = int(Shape::Any), gap = int(Shape::ExponentGap);
    const int shortSignificands = int(Shape::ShortSignificands);
    QTest::newRow("products") << '*' << 64 << any;
    QTest::newRow("products, wide exponents") << '*' << 2000 << any;
    QTest::newRow("products landing on ties") << '*' << 0 << shortSignificands;
    QTest::newRow("sums") << '+' << 64 << any;
    QTest::newRow("sums, close exponents") << '+' << 3 << any;
    QTest::newRow("sums, exponents 60 to 70 apart") << '+' << 0 << gap;
    QTest::newRow("sums landing on ties") << '+' << 0 << shortSignificands;
    QTest::newRow("differences") << '-' << 64 << any;
    QTest::newRow("differences, close exponents (cancellation)") << '-' << 2 << any;
    QTest::newRow("differences, exponents 60 to 70 apart") << '-' << 0 << gap;
    QTest::newRow("quotients") << '/' << 64 << any;
    QTest::newRow("quotients, wide exponents") << '/' << 2000 << any;
    QTest::newRow("quotients of short significands") << '/' << 0 << shortSignificands;
}

void TestExtended::arithmetic() {
    REQUIRE_X87();
    QFETCH(char, op);
    QFETCH(int, range);
    QFETCH(int, shape);
    Operands gen(0x7A1F1EE7u + static_cast<unsigned>(op) * 131u + static_cast<unsigned>(range) +
                 static_cast<unsigned>(shape) * 7919u);
    for (int i = 0; i < kCases; ++i) {
        Pair a, b;
        switch (Shape(shape)) {
        case Shape::Any:
            a = gen.any(range);
            b = gen.any(range);
            break;
        case Shape::ExponentGap: {
            const int exponent = static_cast<int>(gen.next() % 61) - 30;
            a = gen.fullAt(exponent);
            b = gen.fullAt(exponent - 60 - static_cast<int>(gen.next() % 11));
            if (gen.next() % 2)
                std::swap(a, b);
            break;
        }
        case Shape::ShortSignificands:
            a = gen.shortSignificand(20 + static_cast<int>(gen.next() % 33));
            b = gen.shortSignificand(20 + static_cast<int>(gen.next() % 33));
            break;
        }
        if (op == '/' && b.l == 0)
            b = {Extended(3), 3.0L};
        const Extended e = apply(op, a.e, b.e);
        const long double l = apply(op, a.l, b.l);
        if (!same(e, l) || gen.wideMismatches() != 0)
            QFAIL(qPrintable(
                QStringLiteral("%1 %2 %3: long double %4, Extended %5")
                    .arg(QString::fromLatin1(hex(a.l)), QChar::fromLatin1(op),
                         QString::fromLatin1(hex(b.l)), QString::fromLatin1(hex(l)),
                         QString::fromLatin1(hex(e.backend().convert_to<long double>())))));
    }
}

// Results fed back as operands, as in the formulas: every step rounded to 64 bits.
void TestExtended::chains() {
    REQUIRE_X87();
    Operands gen(20250101);
    static constexpr char kOps[] = {'+', '-', '*', '/'};
    for (int i = 0; i < kCases / 4; ++i) {
        Pair acc = gen.any(30);
        for (int step = 0; step < 4; ++step) {
            const Pair b = gen.any(30);
            const char op = kOps[gen.next() % 4];
            if (op == '/' && b.l == 0)
                continue;
            acc = {apply(op, acc.e, b.e), apply(op, acc.l, b.l)};
            if (!same(acc.e, acc.l))
                QFAIL(qPrintable(QStringLiteral("chain %1 step %2 (%3)").arg(i).arg(step).arg(op)));
        }
    }
}

void TestExtended::conversionsIn() {
    REQUIRE_X87();
    Operands gen(42);
    for (int i = 0; i < kCases; ++i) {
        const int n = gen.anyInt();
        QVERIFY2(same(Extended(n), static_cast<long double>(n)), qPrintable(QString::number(n)));
        const double d = gen.anyDouble(1022);
        QVERIFY2(same(Extended(d), static_cast<long double>(d)), hex(d).constData());
    }
    for (double d :
         {0.0, -0.0, std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
          std::numeric_limits<double>::infinity()})
        QVERIFY2(same(Extended(d), static_cast<long double>(d)), hex(d).constData());
}

void TestExtended::roundingToDouble_data() {
    QTest::addColumn<bool>("ties");
    QTest::addColumn<int>("range");
    QTest::newRow("random significands") << false << 1000;
    QTest::newRow("halfway and next to it") << true << 1000;
    QTest::newRow("halfway, sheet-sized values") << true << 10;
    // Products of two wide operands: subnormal doubles, underflow to zero, overflow.
    QTest::newRow("beyond the double range") << false << 2000;
}

void TestExtended::roundingToDouble() {
    REQUIRE_X87();
    QFETCH(bool, ties);
    QFETCH(int, range);
    Operands gen(ties ? 777 : 778);
    for (int i = 0; i < kCases; ++i) {
        const Pair p = ties ? gen.nearTie(range) : range > 1000 ? gen.any(range) : gen.full(range);
        QCOMPARE(gen.wideMismatches(), 0);
        const double fromExtended = p.e.toDouble();
        const double fromLong = static_cast<double>(p.l);
        if (!sameBits(fromExtended, fromLong))
            QFAIL(qPrintable(QStringLiteral("%1: long double gives %2, Extended %3")
                                 .arg(QString::fromLatin1(hex(p.l)),
                                      QString::fromLatin1(hex(fromLong)),
                                      QString::fromLatin1(hex(fromExtended)))));
    }
}

// Every constant of the formulas, and the hydration factor, is the extended value nearest
// to its literal: the same as the compiler's long double literal.
void TestExtended::formulaConstants_data() {
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<long double>("expected");
    QTest::newRow("Hume man, weight") << QByteArray("0.296785") << 0.296785L;
    QTest::newRow("Hume man, constant") << QByteArray("14.012934") << 14.012934L;
    QTest::newRow("Hume man, height") << QByteArray("0.194786") << 0.194786L;
    QTest::newRow("Hume woman, weight") << QByteArray("0.183809") << 0.183809L;
    QTest::newRow("Hume woman, constant") << QByteArray("35.270121") << 35.270121L;
    QTest::newRow("Hume woman, height") << QByteArray("0.34454") << 0.34454L;
    QTest::newRow("Watson man, weight") << QByteArray("0.3362") << 0.3362L;
    QTest::newRow("Watson man, constant") << QByteArray("2.447") << 2.447L;
    QTest::newRow("Watson man, height") << QByteArray("0.1074") << 0.1074L;
    QTest::newRow("Watson man, age") << QByteArray("0.09516") << 0.09516L;
    QTest::newRow("Watson woman, weight") << QByteArray("0.2466") << 0.2466L;
    QTest::newRow("Watson woman, constant") << QByteArray("2.097") << 2.097L;
    QTest::newRow("Watson woman, height") << QByteArray("0.1069") << 0.1069L;
    QTest::newRow("hydration") << QByteArray("0.73") << 0.73L;
    QTest::newRow("negative literal") << QByteArray("-14.012934") << -14.012934L;
}

void TestExtended::formulaConstants() {
    REQUIRE_X87();
    QFETCH(QByteArray, literal);
    QFETCH(long double, expected);
    const Extended e = Extended::fromLiteral(std::string_view(literal.constData()));
    QVERIFY2(same(e, expected), hex(expected).constData());
}

// Any decimal literal, against the C library's correctly rounded strtold.
void TestExtended::randomLiterals() {
    REQUIRE_X87();
    Operands gen(1971);
    for (int i = 0; i < kCases / 4; ++i) {
        const std::string literal = gen.decimalLiteral();
        const long double expected = std::strtold(literal.c_str(), nullptr);
        QVERIFY2(same(Extended::fromLiteral(literal), expected), literal.c_str());
    }
}

// The formulas and the derivation, over every height and weight the sheet allows (and a
// margin around them), against the same steps written in long double.
void TestExtended::formulasOverTheSheet() {
    REQUIRE_X87();
    for (int W = -5; W <= 205; ++W) {
        for (int H = 25; H <= 255; ++H) {
            for (bool male : {true, false}) {
                const std::string_view sex = male ? kMale : kFemale;
                const double hume = humeWater(sex, W, H);
                QVERIFY(sameBits(hume, static_cast<double>(humeL(male, W, H))));
                const int A = (W * 7 + H * 3) % 131 - 10; // ages from -10 to 120
                const double watson = watsonWater(sex, W, H, A);
                QVERIFY(sameBits(watson, static_cast<double>(watsonL(male, W, H, A))));
                const CompositionResult r = compositionFromWater(watson, W);
                const CompositionResult l = compositionL(watson, W);
                QVERIFY(sameBits(r.leanMass, l.leanMass));
                QVERIFY(sameBits(r.fatMass, l.fatMass));
                QVERIFY(sameBits(r.dryLeanMass, l.dryLeanMass));
            }
        }
    }
}

// The derivation on arbitrary waters, and the mark percentages on arbitrary values.
void TestExtended::derivationAndMarks() {
    REQUIRE_X87();
    Operands gen(1980);
    for (int i = 0; i < kCases; ++i) {
        const double water = gen.anyDouble(40);
        const int W = gen.anyInt();
        const CompositionResult r = compositionFromWater(water, W);
        const CompositionResult l = compositionL(water, W);
        QVERIFY2(sameBits(r.leanMass, l.leanMass) && sameBits(r.fatMass, l.fatMass) &&
                     sameBits(r.dryLeanMass, l.dryLeanMass),
                 hex(water).constData());

        const double a = gen.anyDouble(8), b = gen.anyDouble(8), c = gen.anyDouble(8);
        const double T = std::fabs(a) + std::fabs(b) + std::fabs(c);
        for (double v : {a, b, c}) {
            const double expected =
                static_cast<double>((static_cast<long double>(std::fabs(v)) * 100.0L) / T);
            QVERIFY2(sameBits(markPercent(v, a, b, c), expected), hex(v).constData());
        }
    }
}

QTEST_APPLESS_MAIN(TestExtended)
#include "tst_extended.moc"
