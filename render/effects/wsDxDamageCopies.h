#pragma once
// What car damage asks of a model instance: its own copy of the model's
// vertices, swapped into the model's place while the impacts change it and
// turned into device data afterwards. The instances' own copies serve the
// game; the absent one makes no copy, so impacts are dropped, and says so once.

class wsDxModel;
class wsDxModelInstance;

class wsDxDamageCopies
{
public:
    virtual ~wsDxDamageCopies() = default;
    // Makes the copy once; true when the instance has it.
    virtual bool makePrivateCopy(wsDxModelInstance& instance, wsDxModel& model) = 0;
    // The copy's vertex data in the model's place.
    virtual void useCopy(wsDxModelInstance& instance, wsDxModel& model) = 0;
    // The copy's device data from its changed vertices; the model gets its own back.
    virtual void rebuildCopy(wsDxModelInstance& instance, wsDxModel& model) = 0;

    // Makes no copy.
    static wsDxDamageCopies& absent();
    // The instance's own private copy (wsDxModelInstance::makePrivateCopy).
    static wsDxDamageCopies& instanceCopies();
};
