#pragma once
// Extended: the 64-bit-significand arithmetic the formulas are defined in.
//
// Every product, sum and quotient of the formulas is computed with a 64-bit significand
// and rounded to nearest, as the x87 "extended" format does; stored values are then
// rounded to double. Boost's cpp_bin_float gives exactly that rounding on every compiler
// and CPU, including where long double is 64 bits (MSVC) or 128 bits (AArch64 Linux), so
// the digits the program shows never depend on the machine.

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <string_view>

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

    friend Extended operator+(const Extended& a, const Extended& b) { return Extended(a.v_ + b.v_); }
    friend Extended operator-(const Extended& a, const Extended& b) { return Extended(a.v_ - b.v_); }
    friend Extended operator*(const Extended& a, const Extended& b) { return Extended(a.v_ * b.v_); }
    friend Extended operator/(const Extended& a, const Extended& b) { return Extended(a.v_ / b.v_); }
    friend bool operator==(const Extended& a, const Extended& b) { return a.v_ == b.v_; }

    const Backend& backend() const { return v_; }

private:
    explicit Extended(Backend v) : v_(std::move(v)) {}
    Backend v_;
};

} // namespace talviren
