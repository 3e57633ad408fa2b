// The element tree: paths, search, ownership, copies, clearing and the model's errors.
#include "xml/XMLElement.h"
#include "xml/XMLException.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

#include "XmlExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace xmlLib;

namespace {

// configuration > links > (link id=1, link id=2 > param), applications
std::unique_ptr<XMLSequence> configTree()
{
    // Only the root is held by a smart pointer. The children and attributes are created with new
    // and handed to their parent, and no test deletes them.
    auto root = std::make_unique<XMLSequence>("configuration");
    root->addAttribute(new AttributeStr("version", "3.0"));
    auto* links = new XMLSequence("links");
    root->addElement(links);
    auto* first = new XMLSequence("link");
    first->addAttribute(new AttributeInt("id", 1));
    links->addElement(first);
    // Has the same name as the first link but alone carries a param, which is what the search test
    // needs to show that a path does not try a second link.
    auto* second = new XMLSequence("link");
    second->addAttribute(new AttributeInt("id", 2));
    second->addElement(new XMLElement("param"));
    links->addElement(second);
    root->addElement(new XMLSequence("applications"));
    return root;
}

} // namespace

TEST(XMLModel, PathsOfElementsAndLists)
{
    auto root = configTree();
    XMLElement* link = root->find("configuration:links:link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getPath(), "configuration:links:link");
    EXPECT_EQ(root->getPath(), "configuration");
    // The path of a child list is its owner's path with a colon at the end; the index errors show
    // the same form, as in "(s:)".
    EXPECT_EQ(static_cast<XMLSequence*>(link)->getElements().getPath(), "configuration:links:link:");
}

TEST(XMLModel, FindTakesTheFirstChildOfANameOnly)
{
    auto root = configTree();
    // The first link holds no param; the second one is never searched.
    EXPECT_EQ(root->find("configuration:links:link:param"), nullptr);
    EXPECT_EQ(root->find("configuration:links:link")->getAttribute("id")->asInt(), 1);
    // A path has to start with the name of the element that is asked. It may not end in a colon,
    // and element names are compared with regard to case.
    EXPECT_EQ(root->find("links:link"), nullptr);
    EXPECT_EQ(root->find("configuration"), root.get());
    EXPECT_EQ(root->find("configuration:"), nullptr);
    EXPECT_EQ(root->find("Configuration:links"), nullptr);
    EXPECT_TRUE(root->isNamed("configuration:applications"));
    EXPECT_FALSE(root->isNamed("configuration:nothing"));
    // A plain element in the middle of a path ends the search.
    XMLSequence s("s");
    auto* plain = new XMLElement("p");
    s.addElement(plain);
    EXPECT_EQ(s.find("s:p"), plain);
    EXPECT_EQ(s.find("s:p:q"), nullptr);
}

TEST(XMLModel, GetAttributeByPath)
{
    auto root = configTree();
    // A name without a colon is looked up on the element itself, in any letter case. With colons,
    // the last part is the attribute and the rest is an element path from the root's own name.
    EXPECT_EQ(root->getAttribute("VERSION")->asString(), "3.0");
    EXPECT_EQ(root->getAttribute("configuration:links:link:id")->asInt(), 1);
    EXPECT_EQ(root->getAttribute("links:link:id"), nullptr);
    EXPECT_EQ(root->getAttribute("configuration:links:link:none"), nullptr);
    EXPECT_EQ(root->getAttribute("none"), nullptr);
}

TEST(XMLModel, AttributeListRefusesEmptyAndRepeatedNames)
{
    XMLElement e("Osoba");
    e.addAttribute(new AttributeStr("Ąb", "x"));
    // Ą and ą count as the same letter, so the names clash. The message quotes the refused
    // spelling and then the owner, and the first attribute keeps its value "x".
    EXPECT_EQ(messageOf([&] { e.addAttribute(new AttributeStr("ąB", "y")); }),
              "Atrybut 'ąB' już znajduje się na liście (Osoba)");
    EXPECT_EQ(messageOf([&] { e.addAttribute(new AttributeStr("", "y")); }),
              "Próba dodania atrybutu z pustą nazwą (Osoba)");
    EXPECT_EQ(e.getAttributes().getCount(), 1);
    EXPECT_EQ(e.getAttribute("ąb")->asString(), "x");
    // A list with no owner has no name to report, hence the empty brackets.
    AttributeList orphan;
    EXPECT_EQ(messageOf([&] { orphan.Add(new AttributeStr("")); }),
              "Próba dodania atrybutu z pustą nazwą ()");
    e.addAttribute(nullptr);
    EXPECT_EQ(e.getAttributes().getCount(), 1);
}

TEST(XMLModel, OwnershipAndTheSameChildTwice)
{
    XMLSequence s("s");
    auto* child = new XMLElement("c");
    s.addElement(child);
    // A child already in the list is not entered again, and a null pointer is ignored, so the
    // count stays at 1.
    s.addElement(child);
    s.addElement(nullptr);
    EXPECT_EQ(s.getCount(), 1);
    EXPECT_EQ(child->getOwner(), &s);
    // Refused before the list is changed, as the count afterwards shows.
    EXPECT_EQ(messageOf([&] { s.addElement(&s); }),
              "XMLElement::SetOwner() - element nie może być swoim właścicielem (s)");
    EXPECT_EQ(s.getCount(), 1);
    // With one child the only valid index is 0, so both neighbours, -1 and 1, are tried.
    EXPECT_EQ(messageOf([&] { s.getElement(-1); }),
              "XMLElements::operator[] - indeks poza rozmiarem tablicy (s:)");
    EXPECT_EQ(messageOf([&] { s.getElement(1); }),
              "XMLElements::operator[] - indeks poza rozmiarem tablicy (s:)");
}

TEST(XMLModel, ConstructorOwnerIsNotEnteredIntoChildren)
{
    XMLSequence parent("p");
    // The owner given here serves the path but does not list the child, so parent does not delete
    // this local object. It is declared first and therefore outlives the child.
    XMLElement child("c", &parent);
    EXPECT_EQ(child.getPath(), "p:c");
    EXPECT_EQ(parent.getCount(), 0);
}

TEST(XMLModel, CopiesAreDeepAndKeepTheOwnerPointer)
{
    auto root = configTree();
    auto* links = static_cast<XMLSequence*>(root->find("configuration:links"));
    std::unique_ptr<XMLElement> copy(links->clone());
    auto* seq = dynamic_cast<XMLSequence*>(copy.get());
    ASSERT_NE(seq, nullptr);
    // The copy points to the same owner, but root still counts two children and does not know of
    // it. That is why the copy has to be held by its own smart pointer.
    EXPECT_EQ(copy->getOwner(), root.get());
    EXPECT_EQ(root->getCount(), 2);
    EXPECT_EQ(copy->ToXML(), links->ToXML());
    // Inside the copy the owner pointers lead to the copied elements, not back to the originals.
    EXPECT_EQ(seq->getElement(0)->getOwner(), copy.get());
    EXPECT_EQ(seq->getElement(0)->getAttribute("id")->getOwner(), seq->getElement(0));
    EXPECT_NE(seq->getElement(0), links->getElement(0));
    // Bounds travel with the copy.
    XMLSequence bounded("b", 1, 1);
    std::unique_ptr<XMLSequence> bcopy(static_cast<XMLSequence*>(bounded.clone()));
    // The sequence requires exactly one child and has none, so writing it throws; a copy without
    // the bounds would write normally.
    EXPECT_THROW(bcopy->ToXML(), XMLException);

    XMLSequence target("t");
    XMLElement local("x");
    // Stores a clone, so a local object may be passed; local itself stays without an owner.
    target.addElementCopy(local);
    EXPECT_NE(target.getElement(0), &local);
    EXPECT_EQ(target.getElement(0)->getOwner(), &target);
    EXPECT_FALSE(local.hasOwner());
}

TEST(XMLModel, ClearResetsAttributesAndDropsChildren)
{
    auto root = configTree();
    root->setContent("keep");
    root->clear();
    EXPECT_EQ(root->getCount(), 0);
    EXPECT_EQ(root->getAttributes().getCount(), 1);
    // The attribute stays in the list but loses its value, so the writer leaves it out and only
    // the blank after the element name remains. The content is not touched by clear.
    EXPECT_FALSE(root->getAttribute("version")->hasValue());
    EXPECT_EQ(root->getContent(), "keep");
    EXPECT_EQ(root->ToXML(), "<configuration >keep</configuration>\r\n");
}
