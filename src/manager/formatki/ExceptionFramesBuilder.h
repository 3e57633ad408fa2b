#pragma once
// Chooses the frame that shows an error's details in the error dialog: a frame registered
// for the exception's class name, else the default details frame.
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Component;
class Frame;
}  // namespace ui
namespace xmlLib {
class XMLElement;
}

namespace mng {

class ExceptionFramesBuilder {
public:
    class Builder {
    public:
        virtual ~Builder() = default;
        // The exception class name the builder serves.
        virtual std::string name() const = 0;
        // A new details frame owned by `owner`.
        virtual ui::Frame* create(const xmlLib::XMLElement* element, const std::string& sourceFile,
                                  const std::string& function, int line, ui::Component* owner) = 0;
    };

    static ExceptionFramesBuilder& getInstance();

    // Registers a builder; the first one registered for a name wins.
    void add(std::unique_ptr<Builder> builder);
    // Frame of the first builder whose name equals the class name exactly, else a new
    // default details frame filled with the place and the element; owned by `owner`.
    ui::Frame* build(const std::string& className, const xmlLib::XMLElement* element,
                     const std::string& sourceFile, const std::string& function, int line,
                     ui::Component* owner);

private:
    ExceptionFramesBuilder() = default;
    std::vector<std::unique_ptr<Builder>> builders_;
};

}  // namespace mng
