#pragma once
// Keeps the value of a variable and puts it back when the scope ends, also when it is left
// by an exception. The caller sets the temporary value after constructing the guard.
namespace varia {

template <typename T>
class SaveRestMan {
public:
    explicit SaveRestMan(T& variable) : variable_(variable), saved_(variable) {}
    ~SaveRestMan() { variable_ = saved_; }
    SaveRestMan(const SaveRestMan&) = delete;
    SaveRestMan& operator=(const SaveRestMan&) = delete;

private:
    T& variable_;
    T saved_;
};

} // namespace varia
