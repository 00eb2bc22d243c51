#include "UserFileFlow.h"
#include "UserFileDialogs.h"

UserFileFlow::UserFileFlow (juce::String kindName, juce::String fileExtension)
    : kind (std::move (kindName)), extension (std::move (fileExtension))
{
}

UserFileFlow::~UserFileFlow() = default;

std::function<void()> UserFileFlow::later (std::function<void (UserFileFlow&)> step)
{
    return [flow = juce::WeakReference<UserFileFlow> (this), step = std::move (step)] {
        if (flow != nullptr)
            step (*flow);
    };
}

//==============================================================================
void UserFileFlow::saveOver (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    auto failure = StateXml::WriteFailure::none;

    if (write (file, name, failure))
    {
        adopt (file, name);
        return;
    }

    // Told why, then "save as", to save it elsewhere or under another name.
    UserFileDialogs::tellNotSaved (services(), kind, name, UserFiles::whyNotWritten (failure, file),
                                   later ([] (UserFileFlow& flow) { flow.offerSaveAs(); }));
}

bool UserFileFlow::saveAsChosen (const juce::File& chosen)
{
    // The folder is the one the user chose; only the name is made fit for a file.
    const auto target = UserFiles::saveAsTarget (chosen, extension, services().deviceNamesReserved);

    if (! target.has_value())
        return true;

    // A name no file can have: the user is told why, and the dialog comes back with what was
    // typed, to be changed.
    if (target->refusal.isNotEmpty())
    {
        UserFileDialogs::tellNotSaved (services(), kind, chosen.getFileName(), target->refusal,
                                       later ([chosen] (UserFileFlow& flow) { flow.launchSaveAs (chosen); }));
        return false;
    }

    // The dialog asked about the name as typed, and only of a file that is there; with the
    // extension added (or the name cleaned), or with a link to no file at that name, something is
    // replaced that it did not ask about.
    if (target->mustAsk)
    {
        UserFileDialogs::askBeforeReplacing (services(), kind, target->name, target->takenByBrokenLink,
                                             later ([file = target->file, name = target->name, chosen] (UserFileFlow& flow) {
                                                 flow.saveAs (file, name, chosen);
                                             }));
        return true;
    }

    return saveAs (target->file, target->name, chosen);
}

bool UserFileFlow::saveAs (const juce::File& target, const juce::String& name, const juce::File& chosen)
{
    auto failure = StateXml::WriteFailure::none;

    if (write (target, name, failure))
    {
        adopt (target, name);
        return true;
    }

    // Told why; the dialog comes back with what was typed, to save elsewhere or under another name.
    UserFileDialogs::tellNotSaved (services(), kind, name, UserFiles::whyNotWritten (failure, target),
                                   later ([chosen] (UserFileFlow& flow) { flow.launchSaveAs (chosen); }));
    return false;
}

//==============================================================================
void UserFileFlow::rename (const juce::File& file, const juce::String& typedName)
{
    const auto plan = UserFiles::planRename (file, typedName, services().deviceNamesReserved);
    const auto oldName = file.getFileNameWithoutExtension();

    switch (plan.kind)
    {
        case UserFiles::RenamePlan::inPlace:
        case UserFiles::RenamePlan::throughLink:
        case UserFiles::RenamePlan::toNewName:
            carryOutRename (file, plan, typedName);
            break;

        case UserFiles::RenamePlan::ontoExisting:
            UserFileDialogs::askBeforeReplacing (services(), kind, plan.name, plan.takenByBrokenLink,
                                                 later ([file, plan, typedName] (UserFileFlow& flow) {
                                                     // The answer may come late: rename only what
                                                     // is still to be renamed.
                                                     if (! flow.isStillToRename (file))
                                                         return;

                                                     flow.carryOutRename (file, plan, typedName);
                                                     flow.renameEnded();
                                                 }));
            break;

        case UserFiles::RenamePlan::refused:
        {
            // Told why, then asked again with what was typed, to be changed, when a name can mend it.
            auto askAgain = later ([typedName] (UserFileFlow& flow) { flow.askForNewName (typedName); });
            UserFileDialogs::tellNotRenamed (services(), kind, oldName, typedName.trim(), plan.refusal,
                                             plan.nameWouldMend ? std::move (askAgain) : nullptr);
            break;
        }

        case UserFiles::RenamePlan::gone:
            UserFileDialogs::tellNotRenamed (services(), kind, oldName, plan.name, UserFiles::whyNotThere (file));
            break;
    }

    renameEnded();
}

void UserFileFlow::carryOutRename (const juce::File& file, const UserFiles::RenamePlan& plan, const juce::String& typedName)
{
    const auto content = renamedContent (file, plan);

    if (! content.has_value())
        return;

    auto failure = StateXml::WriteFailure::none;
    const auto renamed = UserFiles::carryOut (plan, file, *content, failure);

    if (renamed != juce::File())
        adopt (renamed, plan.name);
    else
        UserFileDialogs::tellRenameNotWritten (services(), kind, file.getFileNameWithoutExtension(), plan, failure,
                                               later ([typedName] (UserFileFlow& flow) { flow.askForNewName (typedName); }));
}
