#pragma once
// A settings field that tells the component holding it when a write gives it a new value, so a system
// that mirrors the setting elsewhere (the physics world's Bullet objects) hears of the change instead
// of comparing every field of every component every step. It reads and writes like the plain field:
//     Watched<float, Rigidbody> mass{this, 1.0f};
//     rb.mass = 2.0f;  float m = rb.mass;
// A template that deduces its argument types from the field (std::max, glm's operators) takes get().
// The owner declares `template <class, class> friend class Watched;` and a private SettingChanged().
// There is no copy constructor: the owner's copy builds each field with its own `this`,
// `mass(this, other.mass)`, so no copy keeps telling the original.
namespace engine {

template <class T, class Owner> class Watched
{
public:
    Watched(Owner* owner, const T& value) : value_(value), owner_(owner) {}
    Watched(const Watched&) = delete;
    ~Watched() = default;

    // Writing the value it already has is no change.
    Watched& operator=(const T& value)
    {
        if (value != value_) {
            value_ = value;
            owner_->SettingChanged();
        }
        return *this;
    }
    Watched& operator=(const Watched& other)
    {
        if (this != &other) *this = other.value_;
        return *this;
    }
    template <class U> Watched& operator+=(const U& delta) { return *this = T(value_ + delta); }
    template <class U> Watched& operator-=(const U& delta) { return *this = T(value_ - delta); }
    template <class U> Watched& operator*=(const U& factor) { return *this = T(value_ * factor); }
    template <class U> Watched& operator/=(const U& divisor) { return *this = T(value_ / divisor); }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    T value_;
    Owner* owner_;
};

} // namespace engine
