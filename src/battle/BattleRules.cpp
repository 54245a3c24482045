#include "battle/BattleRules.h"

#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/WrapArithmetic.h"
#include "platform/GameRandom.h"

namespace {

// Target modes of a skill row.
enum TargetMode : int32_t {
    kTargetOwnSlot = 2,
    kTargetEveryFoe = 3,
    kTargetEveryAlly = 4,
    kTargetRandomFoes = 5,
};

// Passes of a random-foes skill that run as the game runs them even when they can only draw
// numbers (dropped hits still draw theirs): far above any number of hits a table means, far
// below a count that would hold the battle. Past it, passes run only while they change something.
constexpr int64_t kDrawOnlyPasses = 1 << 16;

// Buff kinds: which current value a buff slot changes.
enum BuffKind : int32_t {
    kBuffAttack = 1,
    kBuffDefence = 2,
    kBuffMagicDefence = 3,
    kBuffAgility = 4,
    kBuffMagic = 5,
    kBuffCritical = 6,
};

// Sums of data values are kept in 64 bits and brought back to 32 by saturating: a table value
// near INT_MAX makes the strongest blow or the fullest heal, never one wrapped to its opposite.
int32_t Saturate(int64_t v)
{
    return SaturateToInt32(v);
}

bool IsAlive(const CharacterRecord* c)
{
    return c && c->hp > 0;
}

bool AnyAlive(CharacterRecord* const side[kBattleSlots])
{
    for (int k = 0; k < kBattleSlots; ++k)
        if (IsAlive(side[k]))
            return true;
    return false;
}

// Draws rand() % 4 until the slot holds a living combatant; the caller has checked one exists.
int RandomLivingSlot(CharacterRecord* const side[kBattleSlots], GameRandom& random)
{
    for (;;) {
        int t = random.Next() % 4;
        if (IsAlive(side[t]))
            return t;
    }
}

// First slot from `from` upward with a living combatant, or -1.
int FirstLivingSlot(CharacterRecord* const side[kBattleSlots], int from)
{
    for (int t = from; t < kBattleSlots; ++t)
        if (IsAlive(side[t]))
            return t;
    return -1;
}

int32_t* BuffedValue(CharacterRecord& c, int32_t kind)
{
    switch (kind) {
    case kBuffAttack: return &c.curAttack;
    case kBuffDefence: return &c.curDefence;
    case kBuffMagicDefence: return &c.curMagicDefence;
    case kBuffAgility: return &c.curAgility;
    case kBuffMagic: return &c.curMagic;
    case kBuffCritical: return &c.curCritical;
    default: return nullptr;
    }
}

int FreeBuffSlot(const CharacterRecord& c)
{
    for (int i = 0; i < kCharacterBuffs; ++i)
        if (c.buffTurns[i] == 0)
            return i;
    return -1;
}

void AddEquipment(CharacterRecord& c, const UnitRecord* item)
{
    if (!item)
        return;
    c.curAttack = Saturate(int64_t(c.curAttack) + item->attack);
    c.curDefence = Saturate(int64_t(c.curDefence) + item->defence);
    c.curMagicDefence = Saturate(int64_t(c.curMagicDefence) + item->magicDefence);
    c.curAgility = Saturate(int64_t(c.curAgility) + item->agility);
    c.curMagic = Saturate(int64_t(c.curMagic) + item->magic);
    c.curCritical = Saturate(int64_t(c.curCritical) + item->critical);
    c.curCommand = Saturate(int64_t(c.curCommand) + item->command);
}

// One action in progress: what every pass of ResolveAction needs.
struct Action {
    CharacterRecord& user;
    const SkillRecord& skill;
    CharacterRecord* const* allies;
    CharacterRecord* const* foes;
    int userSlot;
    int32_t inDungeon;
    int32_t power;    // L
    int32_t amount;   // c
    int32_t duration; // b
    HitList& hits;
    GameRandom& random;

    bool Magic() const { return skill.modifier != 0; }

    // Hits past the tenth are neither recorded nor dealt.
    void AddHit(int t, int32_t value, CharacterRecord* victim)
    {
        if (hits.count >= kMaxHits)
            return;
        int i = hits.count++;
        int toSquare = userSlot <= 3 ? t + 4 : t;
        hits.value[i] = value;
        hits.from[i] = BattleSquare(userSlot);
        hits.to[i] = BattleSquare(toSquare);
        hits.toSquare[i] = toSquare;
        hits.victim[i] = victim;
    }

    void Damage(int t)
    {
        CharacterRecord* foe = foes[t];
        int64_t defence = 0;
        if (skill.effect != 7 && foe && foe->hp >= 0) {
            defence = Magic() ? int64_t(foe->curMagicDefence) +
                                    TroopBonus(*foe, &UnitRecord::magicDefence, inDungeon)
                              : int64_t(foe->curDefence) + TroopBonus(*foe, &UnitRecord::defence, inDungeon);
        }
        int64_t dmg = random.Next() % 10 - defence + amount + power;
        int r = random.Next() % 100;
        // The critical chance is the base value; equipment and buffs do not change it.
        if (r < user.critical)
            dmg += (int64_t(user.curAttack) - r) / 2;
        int32_t value = Saturate(dmg);
        // A negative result still scores 1; exactly 0 stays 0, as the game has it.
        if (value < 0)
            value = 1;
        AddHit(t, value, foe);
    }

    void Restore(int t, int32_t UnitRecord::*value, int32_t UnitRecord::*maximum)
    {
        CharacterRecord* ally = allies[t];
        if (!ally || ally->hp < 1)
            return;
        const int64_t raised = int64_t(ally->*value) + amount;
        ally->*value = raised > ally->*maximum ? ally->*maximum : Saturate(raised);
    }

    void Raise(int t, int32_t kind)
    {
        CharacterRecord* ally = allies[t];
        if (!ally || ally->hp < 0)
            return;
        int i = FreeBuffSlot(*ally);
        if (i < 0)
            return;
        ally->buffTurns[i] = duration;
        ally->buffKind[i] = kind;
        // The buff keeps what the raise added, so its expiry gives back exactly that.
        int32_t* v = BuffedValue(*ally, kind);
        const int32_t raised = Saturate(int64_t(*v) + amount);
        ally->buffAmount[i] = Saturate(int64_t(raised) - *v);
        *v = raised;
    }

    void DrainMp(int t)
    {
        CharacterRecord* foe = foes[t];
        if (!foe || foe->hp < 0)
            return;
        foe->mp = Saturate(int64_t(foe->mp) - amount);
        if (foe->mp < 0)
            foe->mp = 0;
        AddHit(t, amount, nullptr);
    }

    // The buff keeps exactly what was taken, so its expiry gives back no more than that.
    void LowerAgility(int t)
    {
        CharacterRecord* foe = foes[t];
        if (!foe)
            return;
        int i = FreeBuffSlot(*foe);
        if (i < 0)
            return;
        foe->buffTurns[i] = duration;
        foe->buffKind[i] = kBuffAgility;
        if (foe->curAgility >= amount) {
            foe->curAgility = Saturate(int64_t(foe->curAgility) - amount);
            foe->buffAmount[i] = Saturate(-int64_t(amount));
        } else {
            foe->buffAmount[i] = Saturate(-int64_t(foe->curAgility));
            foe->curAgility = 0;
        }
    }

    // Whether one more pass of a random-foes skill could change anything: its pass count is the
    // skill's power, which a table may set to billions, and once the hits are all kept, the buff
    // slots taken and the values full (or empty), a pass only draws numbers.
    bool MorePassesMatter() const
    {
        for (int t = 0; t < kBattleSlots; ++t) {
            if (!IsAlive(foes[t]))
                continue;
            const CharacterRecord* ally = allies[t];
            switch (skill.effect) {
            case 0:
            case 7:
            case 8:
            case 10: return hits.count < kMaxHits;
            case 1:
                if (ally && ally->hp >= 1 && ally->hp != ally->maxHp)
                    return true;
                break;
            case 2:
                if (ally && ally->hp >= 1 && ally->mp != ally->maxMp)
                    return true;
                break;
            case 3:
            case 4:
            case 5:
                if (ally && ally->hp >= 0 && FreeBuffSlot(*ally) >= 0)
                    return true;
                break;
            case 6:
                if (hits.count < kMaxHits || foes[t]->mp > 0)
                    return true;
                break;
            case 9:
                if (FreeBuffSlot(*foes[t]) >= 0)
                    return true;
                break;
            default: return false;
            }
        }
        return false;
    }

    void Apply(int t)
    {
        switch (skill.effect) {
        case 0:
        case 7:
        case 8:
        case 10: Damage(t); break;
        case 1: Restore(t, &UnitRecord::hp, &UnitRecord::maxHp); break;
        case 2: Restore(t, &UnitRecord::mp, &UnitRecord::maxMp); break;
        case 3: Raise(t, kBuffDefence); break;
        case 4: Raise(t, kBuffMagicDefence); break;
        case 5: Raise(t, kBuffAgility); break;
        case 6: DrainMp(t); break;
        case 9: LowerAgility(t); break;
        default: break;
        }
    }
};

void PayCosts(CharacterRecord& user, int32_t command, const SkillRecord& s)
{
    if (s.useLimit > 0 && command >= kCommandSkill1 && command <= kCommandSkill7)
        user.skillUses[command - kCommandSkill1] = Saturate(int64_t(user.skillUses[command - kCommandSkill1]) + 1);
    user.mp = Saturate(int64_t(user.mp) - s.mpCost);
    user.hp = Saturate(int64_t(user.hp) - s.hpCost);
}

int64_t PassCount(const SkillRecord& s)
{
    switch (s.target) {
    case kTargetEveryFoe:
    case kTargetEveryAlly: return kBattleSlots;
    case kTargetRandomFoes: return s.power;
    default: return 1;
    }
}

} // namespace

HitPoint BattleSquare(int index)
{
    int k = index & 3;
    return {index < 4 ? 20 : 660, 20 + 140 * k};
}

const char* BattleCommandKey(int32_t command)
{
    return ConstantRow(g_battleCommandKeys, command);
}

const SkillRecord& CommandSkill(const CharacterRecord& c, int32_t command)
{
    return c.CommandSkill(command);
}

int32_t TroopBonus(const CharacterRecord& c, int32_t UnitRecord::*value, int32_t inDungeon)
{
    if (inDungeon != 0 || c.troopType < 0)
        return 0;
    const UnitRecord* troop = TroopTypeOf(c);
    if (!troop)
        return 0;
    return Saturate(int64_t(c.troopCount) * (troop->*value) / 10);
}

void PrepareCombatant(CharacterRecord& c, int32_t inDungeon)
{
    for (int i = 0; i < kCharacterBuffs; ++i) {
        c.buffTurns[i] = 0;
        c.buffAmount[i] = 0;
        c.buffKind[i] = 0;
    }
    c.curAttack = c.attack;
    c.curDefence = c.defence;
    c.curMagicDefence = c.magicDefence;
    c.curAgility = c.agility;
    c.curMagic = c.magic;
    c.curCritical = c.critical;
    c.curCommand = c.command;
    AddEquipment(c, WeaponOf(c));
    AddEquipment(c, AccessoryOf(c));
    c.initiative = Saturate(int64_t(c.curAgility) + TroopBonus(c, &UnitRecord::agility, inDungeon));
}

bool CanUseSkill(const CharacterRecord& c, int k)
{
    if (k < 0 || k >= kCharacterSkills || c.skillEnabled[k] == 0)
        return false;
    const SkillRecord& s = CommandSkill(c, k + kCommandSkill1);
    if (s.useLimit > 0 && c.skillUses[k] >= s.useLimit)
        return false;
    if (s.mpCost > c.mp)
        return false;
    return s.hpCost <= c.hp;
}

void ResolveAction(CharacterRecord& user, int32_t command, CharacterRecord* const allies[kBattleSlots],
                   CharacterRecord* const foes[kBattleSlots], int userSlot, int32_t inDungeon, int chosenSlot,
                   HitList& hits, GameRandom& random)
{
    const SkillRecord& s = CommandSkill(user, command);
    user.inDungeon = inDungeon;
    PayCosts(user, command, s);
    hits.Clear();
    // A skill row its table lacks stands for no skill: it does nothing, rather than strike as
    // the empty record's effect 0 would.
    if (&s == &EmptySkill())
        return;

    Action action{user, s, allies, foes, userSlot, inDungeon, 0, 0, 0, hits, random};
    int32_t level = s.modifier != 0 ? user.curMagic : user.curAttack;
    switch (s.effect) {
    case 3:
    case 4:
    case 5:
    case 9:
        action.duration = s.modifier;
        action.amount = s.power;
        break;
    case 8: action.amount = 0; break;
    case 10: {
        int64_t c = (int64_t(s.power) - 1) * level;
        action.amount = c < 0 ? 0 : Saturate(c);
        break;
    }
    default: action.amount = s.power; break;
    }
    action.power = Saturate(int64_t(level) + (s.modifier != 0 ? TroopBonus(user, &UnitRecord::magic, inDungeon)
                                                           : TroopBonus(user, &UnitRecord::attack, inDungeon)));

    // A chosen slot outside the four squares counts as no choice.
    if (chosenSlot < 0 || chosenSlot >= kBattleSlots)
        chosenSlot = -1;
    const int64_t passes = PassCount(s);
    for (int64_t j = 0; j < passes; ++j) {
        int t;
        switch (s.target) {
        case kTargetOwnSlot: t = (userSlot <= 3 ? userSlot : userSlot - 4) & 3; break;
        case kTargetEveryFoe:
        case kTargetEveryAlly:
            t = FirstLivingSlot(s.target == kTargetEveryFoe ? foes : allies, int(j));
            if (t < 0)
                return;
            j = t;
            hits.mode = HitList::kHitsTogether;
            break;
        case kTargetRandomFoes:
            if (!AnyAlive(foes))
                return;
            if (j >= kDrawOnlyPasses && !action.MorePassesMatter())
                return;
            t = RandomLivingSlot(foes, random);
            break;
        default:
            if (chosenSlot >= 0)
                t = chosenSlot;
            else if (AnyAlive(foes))
                t = RandomLivingSlot(foes, random);
            else
                continue;
            break;
        }
        action.Apply(t);
    }
}

void TakeDamage(CharacterRecord& c, int32_t amount)
{
    if (c.inDungeon == 0 && c.troopCount > 0 && c.troopType >= 0) {
        const UnitRecord* troop = TroopTypeOf(c);
        // A troop row without hit points (or none at all) absorbs nothing; its troops stay.
        int32_t h = troop ? troop->hp : 0;
        if (h > 0) {
            int64_t total = int64_t(h) * c.troopCount;
            if (total < amount) {
                amount = Saturate(amount - total);
                c.troopCount = 0;
            } else {
                c.troopCount -= amount / h;
                amount = 0;
            }
        }
    }
    c.hp = Saturate(int64_t(c.hp) - amount);
    if (c.hp < 0)
        c.hp = 0;
}

void StartTurn(CharacterRecord& c)
{
    for (int i = 0; i < kCharacterBuffs; ++i) {
        if (c.buffTurns[i] <= 0)
            continue;
        c.buffTurns[i] -= 1;
        if (c.buffTurns[i] != 0)
            continue;
        if (int32_t* v = BuffedValue(c, c.buffKind[i]))
            *v = Saturate(int64_t(*v) - c.buffAmount[i]);
        c.buffAmount[i] = 0;
        c.buffKind[i] = 0;
    }
}

void SetInitiative(CharacterRecord& c, int32_t command, int32_t inDungeon)
{
    c.initiative = Saturate(int64_t(c.curAgility) - CommandSkill(c, command).delay +
                        TroopBonus(c, &UnitRecord::agility, inDungeon));
}

int32_t RollMonsterCommand(const CharacterRecord& c, GameRandom& random)
{
    int r = random.Next() % 11;
    if (r == 1)
        return kCommandDefence;
    if (r >= kCommandSkill1 && r <= kCommandSkill7 && CanUseSkill(c, r - kCommandSkill1))
        return r;
    return kCommandAttack;
}
