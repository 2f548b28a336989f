/*
 * Turns a vehicle description into broker entries and back. Each public call builds a branch
 * string and hands one part of the description, with its key group, to the write or read template,
 * which makes a KeyWriter or KeyReader and runs that group's walk function on it. The walk names
 * the keys and fields; the object behind KeyWalk decides which way the values go. Walks chain
 * their calls with &&, so the first false from the reader ends the group, and in readAll the
 * groups after it too. The writer's calls return true, so its walks run to the end.
 */
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "core/geometry/geF2v.h"

#include <array>

// Every group is one walk over its keys, shared by the reader and the
// writer, so the two can never disagree on a key, its type or its order.
namespace
{
// Group names carry a slash at both ends because a branch has none at its end. Branch
// "Vehicles/Car2", group "/Engine/", word "Gear" and index 0 give "Vehicles/Car2/Engine/Gear0".
constexpr const char* kDimensions = "/Dimensions/";
constexpr const char* kChassis = "/Chassis/";
constexpr const char* kSteering = "/Steering/";
constexpr const char* kEngine = "/Engine/";
constexpr const char* kFrontAxle = "/Suspension/Front/";
constexpr const char* kRearAxle = "/Suspension/Rear/";
constexpr const char* kDamage = "/DamageParams/";
// The overrides repeat words of other groups one level deeper, so
// "Vehicles/Car2/Modifications/Engine/BrakeBias" and "Vehicles/Car2/Engine/BrakeBias" are separate
// entries.
constexpr const char* kSetup = "/Modifications/";

// Position i here belongs to values[i] of the set-up and to kSetupGlobal[i], so the three must
// change together. The two true flags sit at 3 and 7, the front and rear RideHeight. A raised
// kCount without a new word would still compile and leave a null pointer here, which key() cannot
// append.
constexpr std::array<const char*, gaVehicleSetupParams::kCount> kSetupKeys{
    "Suspension/Front/SpringRate", "Suspension/Front/DamperRate", "Suspension/Front/AuxRollStiffness",
    "Suspension/Front/RideHeight", "Suspension/Rear/SpringRate", "Suspension/Rear/DamperRate",
    "Suspension/Rear/AuxRollStiffness", "Suspension/Rear/RideHeight", "Engine/BrakeBias", "Engine/CentreLSDBias",
    "Engine/FrontLSDBias", "Engine/RearLSDBias", "Engine/GearRatioDiff"};
// The ride heights outlive the race scene.
constexpr std::array<bool, gaVehicleSetupParams::kCount> kSetupGlobal{
    false, false, false, true, false, false, false, true, false, false, false, false, false};

// Indexed by the Part value, so the words must stand in the order of the enum's values, not in
// that of the two walk orders below.
constexpr std::array<const char*, gaVehicleDamageParams::kPartCount> kDamagePartWords{
    "Engine", "Steering", "Tyre", "Suspension", "Gear"};
using DamageOrder = std::array<gaVehicleDamageParams::Part, gaVehicleDamageParams::kPartCount>;
// On a read the order decides which parts are already filled when a key is missing: without the
// first Steering key, the Engine part is read and the other four keep their old values.
constexpr DamageOrder kDamageReadOrder{gaVehicleDamageParams::kEngine, gaVehicleDamageParams::kSteering,
    gaVehicleDamageParams::kTyre, gaVehicleDamageParams::kSuspension, gaVehicleDamageParams::kGear};
// Tyre comes before Steering here, the reverse of the read order. Every part has keys of its own,
// so the same entries and values result either way.
constexpr DamageOrder kDamageWriteOrder{gaVehicleDamageParams::kEngine, gaVehicleDamageParams::kTyre,
    gaVehicleDamageParams::kSteering, gaVehicleDamageParams::kSuspension, gaVehicleDamageParams::kGear};

// One pass over the keys of one group; each call returns false to stop.
class KeyWalk
{
public:
    KeyWalk(const std::string& branch, const char* group) : m_prefix(branch + group) {}
    virtual ~KeyWalk() = default;

    // The value is passed by reference for both directions: the writer takes it from the field,
    // the reader stores into it. The call must fit the field's type on both sides, as the reader
    // does not notice an entry of another type.
    virtual bool real(const std::string& key, float& value) = 0;
    virtual bool integer(const std::string& key, std::int32_t& value) = 0;
    virtual bool flag(const std::string& key, bool& value) = 0;
    virtual bool vector3(const std::string& key, geF3v& value) = 0;
    virtual bool text(const std::string& key, std::string& value) = 0;
    // "word" + 0 .. count − 1 into the list.
    virtual bool realList(const char* word, std::int32_t count, std::vector<float>& list) = 0;
    // "word" + 0 .. count − 1 as the curve's points.
    virtual bool curve(const char* word, std::int32_t count, gaTorqueCurve& curve) = 0;
    // A set-up override that lives at the global level.
    virtual void markGlobal(const std::string&) {}

    // The one point where the two directions walk differently; walkDamage asks for it instead of
    // naming an order itself.
    virtual const DamageOrder& damageOrder() const = 0;

    std::string key(const char* word) const { return m_prefix + word; }
    // The index is appended as plain decimal with no separator or padding, so the eleventh gear
    // ratio would be "Gear10".
    std::string key(const char* word, std::int32_t index) const { return m_prefix + word + std::to_string(index); }

private:
    std::string m_prefix;
};

// The storing side of a walk. Every value goes through put, which reports success, so a walk is
// not cut short here.
class KeyWriter final : public KeyWalk
{
public:
    KeyWriter(const std::string& branch, const char* group, bool saved) : KeyWalk(branch, group), m_saved(saved) {}

    bool real(const std::string& key, float& value) override
    {
        return put(key, [&](enName name) { broker().setFloat(name, value); });
    }
    bool integer(const std::string& key, std::int32_t& value) override
    {
        return put(key, [&](enName name) { broker().setInt(name, value); });
    }
    bool flag(const std::string& key, bool& value) override
    {
        return put(key, [&](enName name) { broker().setBool(name, value); });
    }
    bool vector3(const std::string& key, geF3v& value) override
    {
        return put(key, [&](enName name) { broker().setVector3(name, value); });
    }
    bool text(const std::string& key, std::string& value) override
    {
        // The text is stored as an enName, not as a plain string; the reader gets it back through
        // getText.
        return put(key, [&](enName name) { broker().setString(name, enName(value.c_str())); });
    }
    // The count decides how many keys are written; a shorter list gives 0
    // for the rest rather than reading past its end.
    bool realList(const char* word, std::int32_t count, std::vector<float>& list) override
    {
        // Keys past count from an earlier, longer write are not removed. After six gears and then
        // five, "Gear5" is still defined, but a reader follows the stored count and stops at
        // "Gear4".
        for (std::int32_t i = 0; i < count; ++i)
        {
            const auto at = static_cast<std::size_t>(i);
            // With a count of 6 and four values in the list, indices 4 and 5 are written as 0. The
            // local copy is needed because real takes a non-const reference.
            float value = at < list.size() ? list[at] : 0.0f;
            real(key(word, i), value);
        }
        return true;
    }
    bool curve(const char* word, std::int32_t count, gaTorqueCurve& curve) override
    {
        const std::vector<gaTorqueEntry>& entries = curve.entries();
        for (std::int32_t i = 0; i < count; ++i)
        {
            const auto at = static_cast<std::size_t>(i);
            // Same rule as for the number lists: where the curve has fewer points than the count,
            // a default entry is written, so the reader finds a key for each index below the
            // count.
            const gaTorqueEntry entry = at < entries.size() ? entries[at] : gaTorqueEntry{};
            put(key(word, i), [&](enName name) { broker().setVector2(name, geF2v{entry.x, entry.y}); });
        }
        return true;
    }
    // Needs the entry to exist, which is why walkSetup calls it after real has set the value.
    void markGlobal(const std::string& key) override { broker().setLevel(enName(key.c_str()), 0); }

    const DamageOrder& damageOrder() const override { return kDamageWriteOrder; }

private:
    static enBroker& broker() { return enBroker::instance(); }
    // Set first, then flag: a set of another type replaces the entry.
    template <class Set>
    bool put(const std::string& key, Set set)
    {
        const enName name(key.c_str());
        set(name);
        // Without m_saved the flag is left alone, not cleared.
        if (m_saved)
            broker().setSaveFlag(name, true);
        return true;
    }

    // True for the seven descriptive groups, false for the set-up overrides; chosen by the caller
    // of write.
    bool m_saved;
};

// The loading side of a walk. Each call goes through fetch, which runs the store step only for a
// defined key, so a field whose key is missing keeps the value it had.
class KeyReader final : public KeyWalk
{
public:
    using KeyWalk::KeyWalk;

    bool real(const std::string& key, float& value) override
    {
        return fetch(key, [&](enName name) { value = broker().getFloat(name); });
    }
    bool integer(const std::string& key, std::int32_t& value) override
    {
        return fetch(key, [&](enName name) { value = broker().getInt(name); });
    }
    bool flag(const std::string& key, bool& value) override
    {
        return fetch(key, [&](enName name) { value = broker().getBool(name); });
    }
    bool vector3(const std::string& key, geF3v& value) override
    {
        return fetch(key, [&](enName name) { value = broker().getVector3(name); });
    }
    bool text(const std::string& key, std::string& value) override
    {
        return fetch(key, [&](enName name) {
            // getText may give null, and assigning a null pointer to a std::string is undefined,
            // hence the check.
            const char* read = broker().getString(name).getText();
            value = read != nullptr ? read : "";
        });
    }
    // The lists grow key by key: a stored count alone never sizes memory,
    // so a count far beyond the keys ends at the first missing one.
    bool realList(const char* word, std::int32_t count, std::vector<float>& list) override
    {
        // Cleared before the first fetch, so values of an earlier read cannot mix with new ones,
        // and a count of 0 leaves an empty list. With a count of 6 and keys 0 to 3 defined, the
        // list ends with four values and the call returns false at index 4.
        list.clear();
        for (std::int32_t i = 0; i < count; ++i)
        {
            float value = 0.0f;
            if (!real(key(word, i), value))
                return false;
            list.push_back(value);
        }
        return true;
    }
    bool curve(const char* word, std::int32_t count, gaTorqueCurve& curve) override
    {
        // Points are gathered in a local list and handed over after the last one is found, so a
        // gap in the keys cannot leave a half-replaced curve. This differs from realList, which
        // fills its target as it goes.
        std::vector<gaTorqueEntry> read;
        for (std::int32_t i = 0; i < count; ++i)
        {
            const bool found = fetch(key(word, i), [&](enName name) {
                const geF2v& point = broker().getVector2(name);
                read.push_back({point.x, point.y});
            });
            if (!found)
                return false;
        }
        curve.assign(read, count);
        return true;
    }

    const DamageOrder& damageOrder() const override { return kDamageReadOrder; }

private:
    static enBroker& broker() { return enBroker::instance(); }
    // Being defined is the only condition: an entry of another type reads
    // as the getter's default.
    template <class Store>
    static bool fetch(const std::string& key, Store store)
    {
        const enName name(key.c_str());
        // Checked before the getter runs, because a getter's default could not be told from a
        // stored value. The log line carries the full key, which shows the branch and group as
        // well as the word.
        if (!broker().isDefined(name))
        {
            logPrintf("Not defined:  %s \n", key.c_str());
            return false;
        }
        store(name);
        return true;
    }
};

// The && chain fixes the order of the keys: operands run left to right, and one that returns false
// keeps the rest from running. A missing "Height" therefore leaves Length and Width new and the
// other five fields old.
bool walkDimensions(KeyWalk& w, gaVehicleDimensions& d)
{
    return w.real(w.key("Length"), d.Length) && w.real(w.key("Width"), d.Width) &&
           w.real(w.key("Height"), d.Height) && w.real(w.key("WheelBase"), d.WheelBase) &&
           w.real(w.key("TrackWidthFront"), d.TrackWidthFront) && w.real(w.key("TrackWidthRear"), d.TrackWidthRear) &&
           w.real(w.key("WheelRadiusFront"), d.WheelRadiusFront) && w.real(w.key("WheelRadiusRear"), d.WheelRadiusRear);
}

// Mixes numbers, vectors and a flag in one chain. A field whose type changes needs its call
// changed too: reading through the wrong one would succeed and give the getter's default.
bool walkChassis(KeyWalk& w, gaVehicleChassisParams& c)
{
    return w.real(w.key("TotalMass"), c.TotalMass) && w.vector3(w.key("MomentOfInertia"), c.MomentOfInertia) &&
           w.flag(w.key("UseCuboidMOI"), c.UseCuboidMOI) && w.vector3(w.key("CentreOfGravity"), c.CentreOfGravity) &&
           w.real(w.key("HandBrakeTorque"), c.HandBrakeTorque) &&
           w.real(w.key("BrakeTorqueFront"), c.BrakeTorqueFront) &&
           w.real(w.key("BrakeTorqueRear"), c.BrakeTorqueRear) && w.real(w.key("RollingDrag"), c.RollingDrag) &&
           w.real(w.key("DragCoeff"), c.DragCoeff) && w.real(w.key("AerodynamicDragCoeff"), c.AerodynamicDragCoeff) &&
           w.real(w.key("MinAerodynamicDownForceSpeed"), c.MinAerodynamicDownForceSpeed) &&
           w.real(w.key("MaxAerodynamicDownForceSpeed"), c.MaxAerodynamicDownForceSpeed) &&
           w.real(w.key("AerodynamicDownForceCoeff"), c.AerodynamicDownForceCoeff) &&
           w.real(w.key("Restitution"), c.Restitution) && w.real(w.key("SlidingFriction"), c.SlidingFriction) &&
           w.real(w.key("Gravity"), c.Gravity);
}

// MaxSteer comes before SteerScale in the keys, after it in the fields.
bool walkSteering(KeyWalk& w, gaVehicleSteeringParams& s)
{
    return w.real(w.key("MinSpeed"), s.MinSpeed) && w.real(w.key("MaxSpeed"), s.MaxSpeed) &&
           w.real(w.key("MaxSteer"), s.MaxSteer) && w.real(w.key("SteerScale"), s.SteerScale) &&
           w.real(w.key("SteerOffset"), s.SteerOffset);
}

// A stored count below zero is taken as no entries.
bool walkCount(KeyWalk& w, const char* word, std::int32_t& count)
{
    // The writer stores the count as it stands and the clamp comes after. A Gears of -2 is written
    // as -2 with no list keys behind it; read back, the field becomes 0.
    if (!w.integer(w.key(word), count))
        return false;
    if (count < 0)
        count = 0;
    return true;
}

// Each count has to be walked before the lists that use it, since e.Gears and e.TorqueEntries are
// evaluated when their operand is reached. Five gears give indices 0 to 4 in all three gear lists.
// If "ChangeUpRevs3" is missing on a read, gearRatios holds five values, changeUpRevs three, and
// changeDownRevs and everything later in the chain stay as they were.
bool walkEngine(KeyWalk& w, gaVehicleEngineParams& e)
{
    return w.real(w.key("DriveShaftInertia"), e.DriveShaftInertia) &&
           w.real(w.key("EngineInertia"), e.EngineInertia) && w.real(w.key("RevLimit"), e.RevLimit) &&
           w.real(w.key("IdleRevs"), e.IdleRevs) && w.real(w.key("GearRatioDiff"), e.GearRatioDiff) &&
           w.real(w.key("PeakTorque"), e.PeakTorque) && w.real(w.key("CentreLSDBias"), e.CentreLSDBias) &&
           w.real(w.key("FrontLSDBias"), e.FrontLSDBias) && w.real(w.key("RearLSDBias"), e.RearLSDBias) &&
           w.real(w.key("BrakeBias"), e.BrakeBias) && w.integer(w.key("DriveType"), e.DriveType) &&
           walkCount(w, "Gears", e.Gears) && w.realList("Gear", e.Gears, e.gearRatios) &&
           w.realList("ChangeUpRevs", e.Gears, e.changeUpRevs) &&
           w.realList("ChangeDownRevs", e.Gears, e.changeDownRevs) &&
           walkCount(w, "TorqueEntries", e.TorqueEntries) && w.curve("TorqueEntry", e.TorqueEntries, e.torqueCurve) &&
           w.flag(w.key("AutoGears"), e.AutoGears) && w.real(w.key("EngineDamping"), e.EngineDamping) &&
           w.real(w.key("LiftOffEngineDamping"), e.LiftOffEngineDamping) &&
           w.real(w.key("MaxClutchTorque"), e.MaxClutchTorque) &&
           w.integer(w.key("ClutchSwitchTime"), e.ClutchSwitchTime);
}

// "CamverVsJounce" is the key's spelling in every stored set.
bool walkAxle(KeyWalk& w, gaVehicleAxleParams& a)
{
    // Front and rear share this chain and differ only in the group prefix, so a key added here
    // appears for both axles. TyreType is the one text among the numbers.
    return w.real(w.key("UnsprungMass"), a.UnsprungMass) && w.real(w.key("WheelMOI"), a.WheelMOI) &&
           w.real(w.key("AntiDiveCoeff"), a.AntiDiveCoeff) && w.real(w.key("MaxBounce"), a.MaxBounce) &&
           w.real(w.key("MaxDroop"), a.MaxDroop) && w.real(w.key("SpringArmRatio"), a.SpringArmRatio) &&
           w.real(w.key("DamperArmRatio"), a.DamperArmRatio) && w.real(w.key("ToeVsLong"), a.ToeVsLong) &&
           w.real(w.key("SteerVsLat"), a.SteerVsLat) && w.real(w.key("SteerVsMoment"), a.SteerVsMoment) &&
           w.real(w.key("ToeVsJounce"), a.ToeVsJounce) && w.real(w.key("CamverVsJounce"), a.CamverVsJounce) &&
           w.real(w.key("RideHeight"), a.RideHeight) && w.real(w.key("SpringRate"), a.SpringRate) &&
           w.real(w.key("DamperRate"), a.DamperRate) && w.real(w.key("AuxRollStiffness"), a.AuxRollStiffness) &&
           w.real(w.key("ToeIn"), a.ToeIn) && w.real(w.key("Camber"), a.Camber) &&
           w.text(w.key("TyreType"), a.TyreType) && w.real(w.key("WheelDamping"), a.WheelDamping) &&
           w.real(w.key("WaterDamping"), a.WaterDamping) &&
           w.real(w.key("SuspAppPointOffsetLat"), a.SuspAppPointOffsetLat) &&
           w.real(w.key("SuspAppPointOffsetLong"), a.SuspAppPointOffsetLong) &&
           w.real(w.key("SuspAppPointOffsetVert"), a.SuspAppPointOffsetVert);
}

bool walkDamagePart(KeyWalk& w, const std::string& p, gaVehicleDamagePart& part)
{
    // The part's word leads in four keys but sits in the middle of the fifth: for "Tyre" they run
    // from "TyreThresholdDamageSpeed" to "MaxTyreDamage". The joined strings are temporaries that
    // live to the end of the full expression, so the c_str() pointers hold while key() copies
    // them.
    return w.real(w.key((p + "ThresholdDamageSpeed").c_str()), part.ThresholdDamageSpeed) &&
           w.real(w.key((p + "ThresholdDamageScore").c_str()), part.ThresholdDamageScore) &&
           w.real(w.key((p + "DamageResetScore").c_str()), part.DamageResetScore) &&
           w.real(w.key((p + "DamageStrength").c_str()), part.DamageStrength) &&
           w.real(w.key(("Max" + p + "Damage").c_str()), part.MaxDamage);
}

bool walkDamage(KeyWalk& w, gaVehicleDamageParams& d)
{
    for (const gaVehicleDamageParams::Part part : w.damageOrder())
    {
        // The part value picks both the word and the slot in d.parts, so the order of the walk has
        // no influence on where a value lands.
        if (!walkDamagePart(w, kDamagePartWords[part], d.parts[part]))
            return false;
    }
    return true;
}

bool walkSetup(KeyWalk& w, gaVehicleSetupParams& s)
{
    for (std::size_t i = 0; i < kSetupKeys.size(); ++i)
    {
        // Built once because the same key is used twice: real creates or reads the entry, then
        // markGlobal sets its level. On a read markGlobal does nothing, as the reader keeps the
        // empty base version.
        const std::string key = w.key(kSetupKeys[i]);
        if (!w.real(key, s.values[i]))
            return false;
        if (kSetupGlobal[i])
            w.markGlobal(key);
    }
    return true;
}

// The writers hand the walks a copy: a walk takes its fields by reference.
template <class Part, class Walk>
void write(const std::string& branch, const char* group, bool saved, const Part& part, Walk walk)
{
    KeyWriter writer(branch, group, saved);
    // The clamp in walkCount may change a field of the part; here it changes the copy and leaves
    // the caller's description as it was.
    Part copy = part;
    walk(writer, copy);
}

template <class Part, class Walk>
bool read(const std::string& branch, const char* group, Part& part, Walk walk)
{
    // No copy on this side: the walk fills the caller's part directly, so what was read before a
    // missing key remains there.
    KeyReader reader(branch, group);
    return walk(reader, part);
}
} // namespace

// The index is not checked or padded: 0 gives "Vehicles/Car0". A set named "Car0" would share this
// branch with car 0.
std::string gaVehicleParamBroker::carBranch(std::int32_t carIndex)
{
    return "Vehicles/Car" + std::to_string(carIndex);
}

// The check is needed because a null pointer cannot be appended to a std::string. The name is
// otherwise used as it is, slashes included.
std::string gaVehicleParamBroker::nameBranch(const char* name)
{
    return std::string("Vehicles/") + (name != nullptr ? name : "");
}

void gaVehicleParamBroker::writeCar(std::int32_t carIndex, const gaVehicleDescription& description) const
{
    writeAll(carBranch(carIndex), description);
}

void gaVehicleParamBroker::writeNamed(const char* name, const gaVehicleDescription& description) const
{
    writeAll(nameBranch(name), description);
}

// Touches the entries under "/Modifications/" and nothing else, so the car's descriptive groups in
// the broker keep their values.
void gaVehicleParamBroker::writeCarSetup(std::int32_t carIndex, const gaVehicleDescription& description) const
{
    writeSetup(carBranch(carIndex), description);
}

void gaVehicleParamBroker::writeNamedSetup(const char* name, const gaVehicleDescription& description) const
{
    writeSetup(nameBranch(name), description);
}

bool gaVehicleParamBroker::readCar(std::int32_t carIndex, gaVehicleDescription& description) const
{
    return readAll(carBranch(carIndex), description);
}

bool gaVehicleParamBroker::readNamed(const char* name, gaVehicleDescription& description) const
{
    return readAll(nameBranch(name), description);
}

// Fills description.setup alone, so the other parts may come from an earlier readCar or readNamed.
bool gaVehicleParamBroker::readCarSetup(std::int32_t carIndex, gaVehicleDescription& description) const
{
    return readModifications(carBranch(carIndex), description);
}

bool gaVehicleParamBroker::readNamedSetup(const char* name, gaVehicleDescription& description) const
{
    return readModifications(nameBranch(name), description);
}

// The groups have distinct prefixes, so none of these calls overwrites an entry of another.
void gaVehicleParamBroker::writeAll(const std::string& branch, const gaVehicleDescription& description) const
{
    writeDimensions(branch, description);
    writeChassis(branch, description);
    writeSteering(branch, description);
    writeEngine(branch, description);
    writeFrontAxle(branch, description);
    writeRearAxle(branch, description);
    writeDamage(branch, description);
    writeSetup(branch, description);
}

// The set-up comes last: a branch without its "Modifications" keys still fills the other seven
// parts, yet the result is false. A caller must not take false to mean an unchanged description.
bool gaVehicleParamBroker::readAll(const std::string& branch, gaVehicleDescription& description) const
{
    return readDimensions(branch, description) && readChassis(branch, description) &&
           readSteering(branch, description) && readEngine(branch, description) &&
           readFrontAxle(branch, description) && readRearAxle(branch, description) &&
           readDamage(branch, description) && readModifications(branch, description);
}

void gaVehicleParamBroker::writeDimensions(const std::string& branch, const gaVehicleDescription& d) const
{
    write(branch, kDimensions, true, d.dimensions, walkDimensions);
}

void gaVehicleParamBroker::writeChassis(const std::string& branch, const gaVehicleDescription& d) const
{
    write(branch, kChassis, true, d.chassis, walkChassis);
}

void gaVehicleParamBroker::writeSteering(const std::string& branch, const gaVehicleDescription& d) const
{
    write(branch, kSteering, true, d.steering, walkSteering);
}

void gaVehicleParamBroker::writeEngine(const std::string& branch, const gaVehicleDescription& d) const
{
    write(branch, kEngine, true, d.engine, walkEngine);
}

void gaVehicleParamBroker::writeFrontAxle(const std::string& branch, const gaVehicleDescription& d) const
{
    // Same walk as the rear axle; the pairing of kFrontAxle with d.frontAxle is what keeps the two
    // apart, here and in readFrontAxle.
    write(branch, kFrontAxle, true, d.frontAxle, walkAxle);
}

void gaVehicleParamBroker::writeRearAxle(const std::string& branch, const gaVehicleDescription& d) const
{
    write(branch, kRearAxle, true, d.rearAxle, walkAxle);
}

void gaVehicleParamBroker::writeDamage(const std::string& branch, const gaVehicleDescription& d) const
{
    write(branch, kDamage, true, d.damage, walkDamage);
}

void gaVehicleParamBroker::writeSetup(const std::string& branch, const gaVehicleDescription& d) const
{
    // The false keeps put from setting save flags on the overrides, unlike the other seven groups.
    write(branch, kSetup, false, d.setup, walkSetup);
}

bool gaVehicleParamBroker::readDimensions(const std::string& branch, gaVehicleDescription& d) const
{
    return read(branch, kDimensions, d.dimensions, walkDimensions);
}

bool gaVehicleParamBroker::readChassis(const std::string& branch, gaVehicleDescription& d) const
{
    return read(branch, kChassis, d.chassis, walkChassis);
}

bool gaVehicleParamBroker::readSteering(const std::string& branch, gaVehicleDescription& d) const
{
    return read(branch, kSteering, d.steering, walkSteering);
}

bool gaVehicleParamBroker::readEngine(const std::string& branch, gaVehicleDescription& d) const
{
    return read(branch, kEngine, d.engine, walkEngine);
}

bool gaVehicleParamBroker::readFrontAxle(const std::string& branch, gaVehicleDescription& d) const
{
    return read(branch, kFrontAxle, d.frontAxle, walkAxle);
}

bool gaVehicleParamBroker::readRearAxle(const std::string& branch, gaVehicleDescription& d) const
{
    return read(branch, kRearAxle, d.rearAxle, walkAxle);
}

bool gaVehicleParamBroker::readDamage(const std::string& branch, gaVehicleDescription& d) const
{
    return read(branch, kDamage, d.damage, walkDamage);
}

bool gaVehicleParamBroker::readModifications(const std::string& branch, gaVehicleDescription& d) const
{
    // The overrides land in d.setup and are not applied here: d.engine.BrakeBias, for one, keeps
    // its own value even when an override for it was read.
    return read(branch, kSetup, d.setup, walkSetup);
}
