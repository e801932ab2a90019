#pragma once
// Extended: the 64-bit-significand arithmetic the formulas are defined in.
//
// Every product, sum and quotient of the formulas is computed with a 64-bit significand
// and rounded to nearest, as the x87 "extended" format does; stored values are then
// rounded to double. Boost's cpp_bin_float gives exactly that rounding on every compiler
// and CPU, including where long double is 64 bits (MSVC) or 128 bits (AArch64 Linux), so
// the digits the program shows never depend on the machine; the one sum it rounds wrongly
// in the Boost versions we build with is put right in sum() below.

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace talviren {

class Extended {
public:
    using Backend = boost::multiprecision::number<
        boost::multiprecision::backends::cpp_bin_float<
            64, boost::multiprecision::backends::digit_base_2, void, std::int16_t, -16382, 16383>,
        boost::multiprecision::et_off>;

    Extended() = default;
    // Whole numbers and doubles enter exactly.
    Extended(int value) : v_(value) {}
    Extended(double value) : v_(value) {}

    // The extended value nearest to a decimal literal such as "0.296785".
    static Extended fromLiteral(std::string_view decimal) {
        Extended e;
        e.v_ = Backend(std::string(decimal));
        return e;
    }

    // Rounded to the nearest double (ties to even).
    double toDouble() const { return v_.convert_to<double>(); }

    friend Extended operator+(const Extended& a, const Extended& b) { return sum(a.v_, b.v_); }
    friend Extended operator-(const Extended& a, const Extended& b) { return sum(a.v_, -b.v_); }
    friend Extended operator*(const Extended& a, const Extended& b) {
        return Extended(a.v_ * b.v_);
    }
    friend Extended operator/(const Extended& a, const Extended& b) {
        return Extended(a.v_ / b.v_);
    }
    friend bool operator==(const Extended& a, const Extended& b) { return a.v_ == b.v_; }

    const Backend& backend() const { return v_; }

private:
    explicit Extended(Backend v) : v_(std::move(v)) {}

    // x + y, rounded to nearest. Boost.Multiprecision up to at least 1.74 rounds one case
    // of a sum of opposite signs wrongly: when the binary exponents differ by exactly 65
    // and the larger significand is odd, it returns the neighbour one unit in the last
    // place towards zero. The smaller operand is then below half the larger one's unit in
    // the last place, so unless that significand is a power of two (where the result may
    // step down to the finer spacing below it, which Boost gets right) the exact result
    // rounds back to the larger operand itself. Correct whether or not the Boost in use
    // has the fault.
    static Extended sum(const Backend& x, const Backend& y) {
        Backend r = x + y;
        if (boost::multiprecision::isfinite(x) && boost::multiprecision::isfinite(y) &&
            x.sign() * y.sign() < 0) {
            int ex = 0, ey = 0;
            const Backend mx = boost::multiprecision::frexp(x, &ex);
            const Backend my = boost::multiprecision::frexp(y, &ey);
            if (ex - ey == kGap && boost::multiprecision::abs(mx) != 0.5)
                r = x;
            else if (ey - ex == kGap && boost::multiprecision::abs(my) != 0.5)
                r = y;
        }
        return Extended(std::move(r));
    }
    static constexpr int kGap = 65; // significand bits + 1

    Backend v_;
};

} // namespace talviren
