#pragma once
// WHERE predicates of the SELECT builder: each renders one condition; they are linked
// into chains, and a ComplexPredicate holds a whole chain as one parenthesised group.
// Operands are SQL fragments, usually ":NAME" parameter references whose values are bound;
// the LIKE pattern is the one literal that is quoted here.
#include <memory>
#include <string>

namespace mng {

class Predicate {
public:
    enum Connector { None = 0, And = 1, Or = 2 };

    explicit Predicate(int connector = And) : connector_(connector) {}
    Predicate(const Predicate& other);
    Predicate& operator=(const Predicate&) = delete;
    virtual ~Predicate();

    // Unlinks the target from the chain after this predicate (this one itself is never
    // removed); destroys it when asked. True when found.
    virtual bool remove(Predicate* target, bool destroy);
    virtual Predicate* clone() const = 0;
    virtual std::string ownSQL() const = 0;

    std::string chainSQL() const;
    Predicate* getNext() const { return next_; }
    bool hasNext() const { return next_ != nullptr; }
    int getConnector() const { return connector_; }
    void setConnector(int c) { connector_ = c; }

    // Takes ownership of `other` (with the chain hanging on it).
    Predicate* append(Predicate* other, bool atEnd);
    Predicate* appendCopy(const Predicate* other, bool atEnd);

    // Cuts the chain after this predicate and hands the rest to the caller.
    Predicate* detachNext() {
        Predicate* n = next_;
        next_ = nullptr;
        return n;
    }

protected:
    static std::string connectorWord(int connector);

private:
    Predicate* next_ = nullptr;
    int connector_;
};

class ComparePredicate : public Predicate {
public:
    enum Operator { Eq = 0, Ne, Lt, Gt, Le, Ge };
    enum Quantifier { NoQuantifier = 0, Any, Some, All };
    ComparePredicate(std::string left, std::string right, int op = Eq, int connector = And);
    Predicate* clone() const override { return new ComparePredicate(*this); }
    std::string ownSQL() const override;
    void setQuantifier(int q) { quantifier_ = q; }
    int getQuantifier() const { return quantifier_; }

private:
    int op_;
    int quantifier_ = NoQuantifier;
    std::string left_;
    std::string right_;
};

class BetweenPredicate : public Predicate {
public:
    BetweenPredicate(std::string expression, std::string low, std::string high, int connector = And);
    Predicate* clone() const override { return new BetweenPredicate(*this); }
    std::string ownSQL() const override;
    void setNot(bool n) { not_ = n; }

private:
    bool not_ = false;
    std::string expression_;
    std::string low_;
    std::string high_;
};

class InPredicate : public Predicate {
public:
    InPredicate(std::string expression, std::string list, int connector = And);
    Predicate* clone() const override { return new InPredicate(*this); }
    std::string ownSQL() const override;
    void setNot(bool n) { not_ = n; }
    static std::string bracketed(const std::string& list);

private:
    bool not_ = false;
    std::string expression_;
    std::string list_;
};

class LikePredicate : public Predicate {
public:
    LikePredicate(std::string expression, const std::string& pattern, int connector = And);
    Predicate* clone() const override { return new LikePredicate(*this); }
    std::string ownSQL() const override;
    void setNot(bool n) { not_ = n; }
    void setEscape(std::string e) { escape_ = std::move(e); }
    // Stores the trimmed pattern; with quoting a literal is put between quotes with its
    // inner quotes doubled, and a ":NAME" parameter reference stays as it is.
    void setPattern(const std::string& pattern, bool quote);
    const std::string& getPattern() const { return pattern_; }

private:
    bool not_ = false;
    std::string expression_;
    std::string pattern_;
    std::string escape_;
};

class NullPredicate : public Predicate {
public:
    explicit NullPredicate(std::string expression, int connector = And);
    NullPredicate(std::string expression, bool isNot, int connector);
    Predicate* clone() const override { return new NullPredicate(*this); }
    std::string ownSQL() const override;
    void setNot(bool n) { not_ = n; }

private:
    bool not_ = false;
    std::string expression_;
};

class ExplicitPredicate : public Predicate {
public:
    explicit ExplicitPredicate(std::string text, int connector = And);
    Predicate* clone() const override { return new ExplicitPredicate(*this); }
    std::string ownSQL() const override { return text_; }

private:
    std::string text_;
};

// EXISTS (subquery), the subquery bracketed once.
class ExistsPredicate : public Predicate {
public:
    ExistsPredicate(std::string subquery, bool isNot = false, int connector = And);
    Predicate* clone() const override { return new ExistsPredicate(*this); }
    std::string ownSQL() const override;
    void setNot(bool n) { not_ = n; }

private:
    bool not_ = false;
    std::string subquery_;
};

class ComplexPredicate : public Predicate {
public:
    ComplexPredicate() = default;
    explicit ComplexPredicate(int connector) : Predicate(connector) {}
    ComplexPredicate(Predicate* first, int connector);
    ComplexPredicate(const ComplexPredicate& other);
    ~ComplexPredicate() override;
    Predicate* clone() const override { return new ComplexPredicate(*this); }
    std::string ownSQL() const override;
    bool remove(Predicate* target, bool destroy) override;

    void add(Predicate* p);
    void addCopy(const Predicate* p);
    void set(Predicate* p);
    void setCopy(const Predicate* p);
    Predicate* getFirst() const { return first_; }

private:
    Predicate* first_ = nullptr;
};

}  // namespace mng
