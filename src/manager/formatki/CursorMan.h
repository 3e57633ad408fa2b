#pragma once
// Sets the screen cursor and puts the saved one back once: at restore or at the end of
// scope, whichever comes first.

namespace mng {

class CursorMan {
public:
    explicit CursorMan(int cursor);
    ~CursorMan();
    CursorMan(const CursorMan&) = delete;
    CursorMan& operator=(const CursorMan&) = delete;
    void restore();

private:
    int saved_;
    bool released_ = false;
};

}  // namespace mng
