/*
 * Picks the details frame for an error by searching the registered builders in order of
 * registration. One shared instance owns them, and a builder must be added before the build call
 * that needs it.
 */
#include "manager/formatki/ExceptionFramesBuilder.h"

#include "manager/formatki/TExcDetailsDef.h"

namespace mng {

ExceptionFramesBuilder& ExceptionFramesBuilder::getInstance()
{
    static ExceptionFramesBuilder instance;
    return instance;
}

void ExceptionFramesBuilder::add(std::unique_ptr<Builder> builder)
{
    // Null is dropped here, so build can call name() on its entries unchecked.
    if (builder)
        builders_.push_back(std::move(builder));
}

ui::Frame* ExceptionFramesBuilder::build(const std::string& className, const xmlLib::XMLElement* element,
                                         const std::string& sourceFile, const std::string& function, int line,
                                         ui::Component* owner)
{
    for (const auto& b : builders_)
        if (b->name() == className)
            return b->create(element, sourceFile, function, line, owner);
    auto* frame = new TExcDetailsDef(owner);
    frame->setAll(element, sourceFile, line, function);
    return frame;
}

}  // namespace mng
