/*
 * Drops standing characters into single cars to check how a car answers a first passenger, a
 * matching one, a wrong one and one too many. Seats, colours, triggers and most effects are
 * checked straight after dragInto, while leaving, being thrown out and landing follow as w.seconds
 * advances the game. Waits add up within a test. Where a trigger or effect may remain from an
 * earlier step, the test clears it first, so that a later check can only see a new one.
 */
#include <glm/geometric.hpp>

#include "tests/game/levels/character_car/CharacterCarWorld.h"

namespace {

using tt_test::cc::CharacterCar;
using tt_test::cc::DateCar;
using tt_test::cc::SimpleCharacter;

// Cars waiting and characters standing (no wandering, so positions stay put between drops).
struct CharacterCarTest : ::testing::Test {
    tt_test::CharacterCarWorld w;
    // Places a character on the row z = -4; each test gives its characters different x values to
    // keep them apart.
    SimpleCharacter* at(const tt_test::cc::CharacterCarMatchingConfig* colour, float x) {
        return w.walker(colour, nullptr, false, {x, 0.f, -4.f});
    }
    // A null system counts as not playing, so callers need no null check of their own.
    static bool playing(engine::ParticleSystem* system) { return system && system->IsPlaying(); }
    static engine::Animator* animator(SimpleCharacter* c) { return c->GetAnimator()->GetAnimator(); }
};

TEST_F(CharacterCarTest, FirstPassengerOfAnyColourSitsPaintsTheCarAndPuffsInItsColour) {
    // Each colour gets a new car, because a car keeps the colour of its first passenger.
    for (const auto* colour : {w.red, w.blue}) {
        CharacterCar* car = w.car(3);
        SimpleCharacter* c = at(colour, 0.f);
        tt_test::CharacterCarWorld::dragInto(c, car);
        EXPECT_EQ(car->MatchingConfig(), colour);
        EXPECT_EQ(c->GetNode()->Parent(), car->Spots()[0]->GetNode());
        EXPECT_TRUE(animator(c)->IsTriggerSet("Sitting"));
        // The visual is back on the interactable layer, the root stays on the overlay: no second pick-up.
        EXPECT_EQ(c->Visual()->GetNode()->Layer(), w.interactable());
        EXPECT_EQ(c->GetNode()->Layer(), w.overlay());
        auto* slam = c->GetEffectHolder()->SoftBodySlam();
        ASSERT_EQ(slam->ParticleSystems().size(), 2u);
        EXPECT_TRUE(playing(slam->m_Main()));
        // The puff takes the character's material colour, brightened by 0.2 in each channel and
        // capped at 1: a channel of 0.5 becomes 0.7, and one of 0.9 becomes 1.
        const glm::vec3 expected = glm::min(glm::vec3(colour->CharacterMaterial->Color()) + 0.2f, glm::vec3(1.f));
        EXPECT_NEAR(glm::distance(glm::vec3(slam->ParticleSystems()[0]->StartColor), expected), 0.f, 1e-5f);
        // Alpha does not come from the material: the first system uses 0.8 and the second 0.4.
        EXPECT_FLOAT_EQ(slam->ParticleSystems()[0]->StartColor.a, 0.8f);
        EXPECT_FLOAT_EQ(slam->ParticleSystems()[1]->StartColor.a, 0.4f);
        // No one to notify yet.
        EXPECT_FALSE(playing(c->GetEffectHolder()->CoolVFX.Get()));
        EXPECT_FALSE(playing(c->GetEffectHolder()->QuestionVFX.Get()));
    }
}

TEST_F(CharacterCarTest, SameColourNewcomerMakesTheEarlierPassengerCoolAndTheFullCarHonksAndLeaves) {
    CharacterCar* car = w.car(3);
    int fulls = 0;
    car->onFull.Add([&fulls] { ++fulls; });
    SimpleCharacter* first = at(w.red, 0.f);
    SimpleCharacter* second = at(w.red, 1.f);
    SimpleCharacter* third = at(w.red, 2.f);
    tt_test::CharacterCarWorld::dragInto(first, car);
    tt_test::CharacterCarWorld::dragInto(second, car);
    // Two of the three seats are taken, so the car is not yet full: the passenger already seated
    // reacts and the newcomer does not.
    EXPECT_TRUE(playing(first->GetEffectHolder()->CoolVFX.Get()));
    EXPECT_FALSE(playing(second->GetEffectHolder()->CoolVFX.Get()));
    // Stopped by hand, so that if it plays after the third drop, that drop must have started it.
    first->GetEffectHolder()->CoolVFX->Stop();
    tt_test::CharacterCarWorld::dragInto(third, car);
    EXPECT_EQ(fulls, 1);
    // The passenger that fills the car triggers no cool effect.
    EXPECT_FALSE(playing(first->GetEffectHolder()->CoolVFX.Get()));
    EXPECT_FALSE(playing(second->GetEffectHolder()->CoolVFX.Get()));
    // Without an engine the car leaves at once once the second has passed: with its passengers.
    w.seconds(0.9f);
    // The two waits bracket the one-second mark: the car is still shown after 0.9 s and hidden
    // after 1.1 s.
    EXPECT_TRUE(car->GetNode()->ActiveSelf());
    w.seconds(0.2f);
    EXPECT_FALSE(car->GetNode()->ActiveSelf());
    EXPECT_TRUE(first->IsHidden());
    EXPECT_TRUE(third->IsHidden());
}

TEST_F(CharacterCarTest, WrongColourSitsASecondExplodesOutFallsAndLandsWhereItWasPickedUp) {
    CharacterCar* car = w.car(3);
    SimpleCharacter* passenger = at(w.red, 0.f);
    SimpleCharacter* wrong = at(w.blue, 3.f);
    // Read before the drag, because being seated moves the character, and this is the spot it must
    // come back to.
    const glm::vec3 home = wrong->GetNode()->Position();
    tt_test::CharacterCarWorld::dragInto(passenger, car);
    tt_test::CharacterCarWorld::dragInto(wrong, car);
    EXPECT_TRUE(playing(passenger->GetEffectHolder()->QuestionVFX.Get()));
    EXPECT_FALSE(playing(passenger->GetEffectHolder()->CoolVFX.Get()));
    EXPECT_TRUE(animator(wrong)->IsTriggerSet("Sitting"));
    // The wrong character gets the next free seat at first, and the passenger's question effect
    // starts at once, well before the throw-out.
    EXPECT_EQ(wrong->GetNode()->Parent(), car->Spots()[1]->GetNode());
    auto* effects = wrong->GetEffectHolder();
    w.seconds(0.95f);
    EXPECT_FALSE(playing(effects->ExplosionVFX()));

    w.seconds(0.1f);  // thrown out after one second
    EXPECT_TRUE(playing(effects->ExplosionVFX()));
    // The explosion has no parent while it plays, so it stays where it went off instead of flying
    // along with the character.
    EXPECT_EQ(effects->ExplosionVFX()->GetNode()->Parent(), nullptr);
    EXPECT_TRUE(playing(effects->SmokeVFX.Get()));
    EXPECT_TRUE(playing(effects->FireTrailVFX.Get()));
    // Passes as soon as the seat is free or the character hangs elsewhere; only both conditions
    // together would mean that it still sits there.
    EXPECT_FALSE(car->Spots()[1]->IsTaken() && wrong->GetNode()->Parent() == car->Spots()[1]->GetNode());
    // Clears the trigger, so that finding it set half a second later proves that the fall began in
    // that time.
    animator(wrong)->ResetTrigger("Falling");
    w.seconds(0.5f);  // starts falling half a second later
    EXPECT_TRUE(animator(wrong)->IsTriggerSet("Falling"));
    EXPECT_FALSE(playing(effects->FireTrailVFX.Get()));
    // In flight the character stays on the overlay layer, so it cannot be picked up before it
    // lands.
    EXPECT_EQ(wrong->GetNode()->Layer(), w.overlay());
    EXPECT_GT(glm::distance(wrong->GetNode()->Position(), home), 0.5f);

    // The waits now add up to 2.6 s since the drop. With the explosion at 1 s, that is 1.6 s of
    // flight, just past the landing.
    w.seconds(1.05f);  // lands 1.5 s after the explosion
    EXPECT_LT(glm::distance(wrong->GetNode()->Position(), home), 1e-3f);
    EXPECT_EQ(wrong->GetNode()->Layer(), w.interactable());
    EXPECT_TRUE(animator(wrong)->IsTriggerSet("Idle"));
    EXPECT_FALSE(playing(effects->SmokeVFX.Get()));
    // The right passenger stayed; the car still takes red.
    EXPECT_EQ(passenger->GetNode()->Parent(), car->Spots()[0]->GetNode());
    EXPECT_EQ(car->MatchingConfig(), w.red);
}

TEST_F(CharacterCarTest, DateCarBreaksAHeartAtAWrongPassengerAndThePassengersShowNothing) {
    DateCar* car = w.car<DateCar>(2);
    SimpleCharacter* first = at(w.red, 0.f);
    SimpleCharacter* wrong = at(w.blue, 1.f);
    tt_test::CharacterCarWorld::dragInto(first, car);
    EXPECT_FALSE(playing(car->BrokenHeartVFX()));
    tt_test::CharacterCarWorld::dragInto(wrong, car);
    EXPECT_TRUE(playing(car->BrokenHeartVFX()));
    // In a date car the broken heart takes the place of the question effect that an ordinary car's
    // passenger would show.
    EXPECT_FALSE(playing(first->GetEffectHolder()->QuestionVFX.Get()));
    // Long enough for the wrong character to be thrown out after 1 s and to land 1.5 s later,
    // which leaves the second seat free for the partner.
    w.seconds(3.f);
    // The couple's car takes the right partner after the wrong one is thrown out.
    car->BrokenHeartVFX()->Stop();
    SimpleCharacter* partner = at(w.red, 2.f);
    int fulls = 0;
    car->onFull.Add([&fulls] { ++fulls; });
    tt_test::CharacterCarWorld::dragInto(partner, car);
    // The partner takes the last of the two seats, so the car reports full once, and neither the
    // heart nor the cool effect starts.
    EXPECT_EQ(fulls, 1);
    EXPECT_FALSE(playing(car->BrokenHeartVFX()));
    EXPECT_FALSE(playing(first->GetEffectHolder()->CoolVFX.Get()));
}

TEST_F(CharacterCarTest, AFullCarSendsTheNextCharacterBackWhereItWasPickedUp) {
    // With a single seat the first passenger already fills the car.
    CharacterCar* car = w.car(1);
    SimpleCharacter* first = at(w.red, 0.f);
    SimpleCharacter* late = at(w.red, 2.f);
    tt_test::CharacterCarWorld::dragInto(first, car);
    const glm::vec3 home = late->GetNode()->Position();
    // No time has been advanced since the car filled up, so it has not left yet and the late
    // character meets a full car of its own colour.
    tt_test::CharacterCarWorld::dragInto(late, car);
    EXPECT_NE(late->GetNode()->Parent(), car->Spots()[0]->GetNode());
    // By now the full car has had time to leave; the late character never took a seat, so it must
    // be back on its spot and free to be picked up.
    w.seconds(3.f);
    EXPECT_LT(glm::distance(late->GetNode()->Position(), home), 1e-3f);
    EXPECT_EQ(late->GetNode()->Layer(), w.interactable());
}

}  // namespace
