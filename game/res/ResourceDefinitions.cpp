// Reading the resource definition file: a sequence of definitions, each made
// by the factory of its type.
#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Tokenizer.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/res/IResource.hpp"
#include "game/res/ResManager.hpp"
#include "game/res/ResManager_pimpl.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"ResManager";

} // namespace

void ResManager::ReadResources(const std::wstring& text, const std::wstring& context)
{
    try {
        common::Tokenizer tokenizer(text, 0);
        // Reads the first token, because the loop and ReadResource both expect the current token
        // to be the first one of a definition. Each factory must therefore stop on the token after
        // its closing semicolon.
        tokenizer.Next();
        while (tokenizer.GetKind() != common::TOKEN_END_OF_DATA)
            m_Pimpl->ReadResource(tokenizer, context);
    } catch (common::Error& e) {
        e.AddLine(L"Cannot read resources from file in memory", SOURCE, __LINE__);
        throw;
    }
}

void ResManager_pimpl::ReadResource(common::Tokenizer& tokenizer, const std::wstring& context)
{
    tokenizer.Expect(common::TOKEN_IDENTIFIER);
    const std::wstring type = tokenizer.GetString();
    tokenizer.Next();
    const std::wstring name = ReadString(tokenizer);
    // The policy word is optional; with neither keyword present the policy stays None and the next
    // token belongs to the type's parameters.
    ResourcePolicy policy = ResourcePolicy::None;
    if (ReadKeyword(tokenizer, L"LOAD"))
        policy = ResourcePolicy::Load;
    else if (ReadKeyword(tokenizer, L"LOCK"))
        policy = ResourcePolicy::Lock;
    // The returned pointer can be dropped, since the resource registered itself with the manager
    // while it was constructed.
    CreateResource(type, name, policy, tokenizer, context);
}

IResource* ResManager_pimpl::CreateResource(const std::wstring& type, const std::wstring& name,
                                            ResourcePolicy policy, common::Tokenizer& tokenizer,
                                            const std::wstring& context)
{
    // The type is looked up before the factory reads any parameter, so an unknown type throws with
    // nothing created.
    const auto found = m_Types.find(type);
    if (found == m_Types.end())
        throw common::Error((common::Formatter(L"Unknown resourec type \"#\"") % type).str(), SOURCE, __LINE__);
    IResource* resource = found->second(name, context, tokenizer);
    // The policy is applied once the factory has read the whole definition. If loading throws
    // here, the resource is already registered and stays with the manager.
    if (policy == ResourcePolicy::Load)
        resource->Load();
    else if (policy == ResourcePolicy::Lock)
        resource->Lock();
    return resource;
}

} // namespace res
